#include "desktop/display_text.h"

#include <gtest/gtest.h>

namespace ferret {
namespace {

TEST(DisplayText, PcCharactersOfTheUpperHalf) {
  EXPECT_EQ(pcCharacter(240), L'\u2261');  // triple bar
  EXPECT_EQ(pcCharacter(178), L'\u2593');  // dark shade
  EXPECT_EQ(pcCharacter(176), L'\u2591');
  EXPECT_EQ(pcCharacter(0x80), L'\u00C7');
  EXPECT_EQ(pcCharacter(0xFF), L'\u00A0');
  EXPECT_EQ(pcCharacter('A'), L'A');
}

TEST(DisplayText, Utf8TakenAsUtf8OtherTextAsPcCharacters) {
  // The literal is split before the e, which would otherwise be read as one more hex digit of
  // \x9F.
  EXPECT_EQ(toDisplayText("Gr\xC3\xBC\xC3\x9F" "e"), L"Gr\u00FC\u00DFe");
  // 0xF0 opens a four-byte UTF-8 sequence, but ~ cannot continue it, so the text is read from the
  // PC set, where 240 is the triple bar.
  EXPECT_EQ(toDisplayText("~\xF0~"), L"~\u2261~");
  EXPECT_EQ(toDisplayText("\xB2\xB2"), L"\u2593\u2593");
  EXPECT_EQ(toDisplayText(""), L"");
}

TEST(DisplayText, ControlCharactersNeverReachTheScreen) {
  EXPECT_EQ(toDisplayText("a\tb"), L"a b");
  EXPECT_EQ(toDisplayText("a\nb"), L"a?b");
  EXPECT_EQ(toDisplayText("a\nb", LineBreaks::kKeep), L"a\nb");
  EXPECT_EQ(toDisplayText("\x1B[2J\x07\x7F"), L"?[2J??");
  EXPECT_EQ(toDisplayText("\xC2\x9B"), L"?");  // C1 control in UTF-8
  EXPECT_EQ(toDisplayText(std::string_view("a\0b", 3)), L"a?b");
}

TEST(DisplayText, MalformedUtf8FallsBackToPcCharacters) {
  EXPECT_EQ(toDisplayText("\xC0\xAF"), L"\u2514\u00BB");           // overlong
  // The choice is made for the whole text: because the end is cut short, even the complete E2 89
  // A1 in front comes out as three PC characters.
  EXPECT_EQ(toDisplayText("\xE2\x89\xA1\xE2\x89"), L"\u0393\u00EB\u00ED\u0393\u00EB");  // cut at the end
}

// A screen without Unicode for one test; the default comes back afterwards.
class AsciiScreen : public ::testing::Test {
 protected:
  void SetUp() override { setScreenCharacters(ScreenCharacters::kAscii); }
  // Runs after a failed assertion too, so the setting does not leak into later tests.
  void TearDown() override { setScreenCharacters(ScreenCharacters::kUnicode); }
};

TEST_F(AsciiScreen, TextBecomesAsciiWithAStandInPerCharacter) {
  struct Case {
    const char* text;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {"Caf\xC3\xA9 na\xC3\xAFve \xC3\x85se", L"Cafe naive Ase"},  // UTF-8 letters lose their accents
      {"caf\x82", L"cafe"},                                        // the same letter from the PC set
      {"\xDA\xC4\xBF\xB3\xC0\xCD\xD9", L"+-+|+-+"},                // PC line drawing
      {"\xB0\xB1\xB2\xDB", L"####"},                                // shades and blocks
      {"\xF0 menu", L"= menu"},                                    // the triple bar of the system menu
      {"\xE2\x82\xAC 5 \xE2\x80\x9Cquoted\xE2\x80\x9D", L"? 5 \"quoted\""},
      {"plain ASCII", L"plain ASCII"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toDisplayText(c.text), c.shown) << c.text;
}

TEST_F(AsciiScreen, NoByteOfThePcSetOrOfUtf8ShowsAboveAscii) {
  // A single byte above 0x7F is never well-formed UTF-8, so those bytes test the PC set here.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    for (wchar_t c : toDisplayText(text))
      EXPECT_LT(static_cast<unsigned>(c), 0x80u) << "byte " << byte;
  }
  for (wchar_t code = 0x80; code < 0x3000; ++code)
    EXPECT_LT(static_cast<unsigned>(asciiStandIn(code)), 0x80u) << "U+" << std::hex << static_cast<unsigned>(code);
}

// Needs both settings in turn, so it switches them itself; EXPECT failures do not end the test,
// and the switch back is still reached.
TEST(DisplayText, DesktopPatternFollowsTheScreen) {
  EXPECT_EQ(desktopPattern(), L'\u2591');
  setScreenCharacters(ScreenCharacters::kAscii);
  EXPECT_EQ(desktopPattern(), L'\u2592');  // drawn with the terminal's checkerboard
  EXPECT_EQ(toDisplayText("\xB0"), L"#");
  setScreenCharacters(ScreenCharacters::kUnicode);
  EXPECT_EQ(toDisplayText("\xB0"), L"\u2591");
}

}  // namespace
}  // namespace ferret
