#include "base/utf8_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace ferret {
namespace {

struct SequenceCase {
  std::string_view bytes;
  std::size_t length;  // of the sequence at offset 0; 0 for none
  char32_t code;
};

TEST(Utf8SequenceTest, ReadsWellFormedSequencesAndRefusesEveryOtherKind) {
  const SequenceCase cases[] = {
      {"A", 1, U'A'},
      {std::string_view("\0", 1), 1, 0},
      {"\xC2\xA0", 2, 0xA0},  // the smallest two-byte code
      {"\xDF\xBF", 2, 0x7FF},
      {"\xE2\x89\xA1", 3, 0x2261},
      {"\xED\x9F\xBF", 3, 0xD7FF},  // just below the surrogates
      {"\xEE\x80\x80", 3, 0xE000},  // just above them
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},  // the largest code
      {"\x80", 0, 0},                     // a continuation byte alone
      {"\xC0\xAF", 0, 0},                 // overlong two bytes
      {"\xC1\xBF", 0, 0},
      {"\xE0\x9F\xBF", 0, 0},      // overlong three bytes
      {"\xF0\x8F\xBF\xBF", 0, 0},  // overlong four bytes
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xED\xBF\xBF", 0, 0},
      {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0, 0},
      {"\xFF", 0, 0},
      {"\xC3", 0, 0},  // cut short
      {"\xE2\x89", 0, 0},
      {"\xF0\x9F\x98", 0, 0},
      {"\xC3(", 0, 0},  // a lead byte before a non-continuation byte
      {"\xE2\x89(", 0, 0},
  };
  for (const SequenceCase& c : cases) {
    char32_t code = 0xFFFF;
    EXPECT_EQ(utf8SequenceAt(c.bytes, 0, code), c.length) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(code, c.length == 0 ? 0xFFFF : c.code) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(Utf8SequenceTest, ReadsAtAnOffsetAndNeverBeyondTheEnd) {
  char32_t code = 0;
  const std::string_view text = "a\xC3\xBC";
  EXPECT_EQ(utf8SequenceAt(text, 1, code), 2u);
  EXPECT_EQ(code, 0xFCu);
  EXPECT_EQ(utf8SequenceAt(text, 3, code), 0u);
  EXPECT_EQ(utf8SequenceAt(text, 99, code), 0u);
  // The two-byte sequence cut by the view's end, though the byte lies behind it in memory.
  EXPECT_EQ(utf8SequenceAt(text.substr(0, 2), 1, code), 0u);
}

TEST(Utf8SequenceTest, TextIsUtf8OnlyWhenEverySequenceIs) {
  EXPECT_TRUE(isUtf8Text(""));
  EXPECT_TRUE(isUtf8Text("plain ASCII text, longer than eight bytes"));
  EXPECT_TRUE(
      isUtf8Text("Gr\xC3\xBC\xC3\x9F"
                 "e \xE2\x89\xA1 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(
      isUtf8Text("Gr\xFC\xDF"
                 "e"));                                               // Latin-1
  EXPECT_FALSE(isUtf8Text("eight ok\xC3"));                           // cut at the end, after a fast ASCII block
  EXPECT_FALSE(isUtf8Text("sixteen bytes ok\xED\xA0\x80 and more"));  // a surrogate behind two blocks
  EXPECT_FALSE(isUtf8Text("\xC0\xAF"));
}

TEST(Utf8SequenceTest, EveryCharacterEncodesToTheSequenceThatReadsBackAsIt) {
  const char32_t codes[] = {0, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  const std::size_t lengths[] = {1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4};
  for (std::size_t i = 0; i < std::size(codes); ++i) {
    const std::string bytes = utf8Of(codes[i]);
    char32_t back = 0;
    EXPECT_EQ(bytes.size(), lengths[i]) << std::hex << static_cast<std::uint32_t>(codes[i]);
    EXPECT_EQ(utf8SequenceAt(bytes, 0, back), lengths[i]) << std::hex << static_cast<std::uint32_t>(codes[i]);
    EXPECT_EQ(back, codes[i]);
  }
  EXPECT_EQ(utf8Of(U'\u2261'), "\xE2\x89\xA1");
  for (const char32_t notACharacter : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}})
    EXPECT_EQ(utf8Of(notACharacter), "?") << std::hex << static_cast<std::uint32_t>(notACharacter);
}

}  // namespace
}  // namespace ferret
