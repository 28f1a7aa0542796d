// Texts shown in an input line come back byte for byte where the user left
// them alone, on a Unicode screen and on an ASCII one.
#include "desktop/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "desktop/display_text.h"

namespace ferret {
namespace {

// Switches the screen's character set for one scope. The setting lives outside the object, so
// without the destructor a test that leaves early would pass its choice on to the next.
class ScreenCharactersGuard {
 public:
  // The old value is read in the initializer list, before the body replaces it.
  explicit ScreenCharactersGuard(ScreenCharacters characters) : previous_(screenCharacters()) {
    setScreenCharacters(characters);
  }
  ~ScreenCharactersGuard() { setScreenCharacters(previous_); }
  // A copy would put the old setting back a second time, at the wrong moment.
  ScreenCharactersGuard(const ScreenCharactersGuard&) = delete;
  ScreenCharactersGuard& operator=(const ScreenCharactersGuard&) = delete;

 private:
  ScreenCharacters previous_;
};

TEST(ShownText, UntouchedTextsComeBackByteForByte) {
  struct Case {
    const char* name;
    // A std::string with an explicit length, because the control byte case holds a NUL that would
    // end a C string.
    std::string bytes;
    ScreenCharacters screen;
    std::wstring shown;
  };
  const Case cases[] = {
      {"code page 437 with a tab", "M\x81ller\tx", ScreenCharacters::kUnicode, L"M\u00fcller x"},
      {"UTF-8 on an ASCII screen", "M\xc3\xbcller caf\xc3\xa9", ScreenCharacters::kAscii, L"Muller cafe"},
      {"UTF-8 on a Unicode screen", "M\xc3\xbcller", ScreenCharacters::kUnicode, L"M\u00fcller"},
      {"control bytes", std::string("a\x01\x7f\0b", 5), ScreenCharacters::kUnicode, L"a???b"},
      {"broken UTF-8 is code page 437", "caf\xc3", ScreenCharacters::kUnicode, L"caf\u251c"},
      {"empty", "", ScreenCharacters::kUnicode, L""},
  };
  for (const Case& c : cases) {
    // Declared before the text, so the setting holds from its construction to the last check.
    const ScreenCharactersGuard screen(c.screen);
    const ShownText text(c.bytes);
    EXPECT_EQ(text.shown(), c.shown) << c.name;
    // The shown text alone could not give this result: a tab is shown as a blank, and ü as a plain
    // u on the ASCII screen.
    EXPECT_EQ(text.bytesFor(text.shown()), c.bytes) << c.name;
  }
}

TEST(ShownText, TypedCharactersAreUtf8AndTheRestKeepsItsBytes) {
  const ScreenCharactersGuard screen(ScreenCharacters::kAscii);
  const ShownText text("M\xc3\xbcller caf\xc3\xa9");  // shown "Muller cafe"
  struct Case {
    const char* name;
    std::wstring edited;
    std::string expected;
  };
  // Each edit starts from the same original. In "Muller tea" the unchanged beginning keeps its C3
  // BC, while "uller cafe" keeps the bytes of its unchanged end.
  const Case cases[] = {
      {"typed in the middle", L"Muller \u00e9 cafe", "M\xc3\xbcller \xc3\xa9 caf\xc3\xa9"},
      {"typed at the end", L"Muller cafe!", "M\xc3\xbcller caf\xc3\xa9!"},
      {"deleted at the start", L"uller cafe", "\xc3\xbcller caf\xc3\xa9"},
      {"word replaced", L"Muller tea", "M\xc3\xbcller tea"},
      {"all replaced", L"xyz", "xyz"},
      {"emptied", L"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text.bytesFor(c.edited), c.expected) << c.name;
  // With no original bytes to keep, typed characters become UTF-8 even though the ASCII screen is
  // still set.
  EXPECT_EQ(ShownText().bytesFor(L"\u00fc\u20ac"), "\xc3\xbc\xe2\x82\xac") << "typed into an empty line";
}

}  // namespace
}  // namespace ferret
