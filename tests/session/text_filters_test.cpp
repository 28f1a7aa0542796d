/*
 * Checks the document text filter and the in-place headline cleaner against tables of named cases,
 * and the document filter also against a plain reference version. Both tables use the same case
 * type, whose name becomes the test's name. The reference, filterOneByOne, walks a text byte by
 * byte, and pseudo-random texts of many lengths must come out the same from it and from
 * filterDocumentText.
 */
#include "session/text_filters.h"

#include <gtest/gtest.h>

#include <string>

namespace ferret {
namespace {

/// One named input and the text a filter makes of it.
struct TextCase {
  const char* name;
  // A std::string and not a char pointer, so that an input can hold a zero byte, as the seven-byte
  // controls case does.
  std::string input;
  std::string expected;
};

class DocumentTextFilterTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DocumentTextFilterTest, WritesWhatATextDocumentShows) {
  const std::string& in = GetParam().input;
  EXPECT_EQ(filterDocumentText(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTextFilterTest,
    ::testing::Values(
        TextCase{"CrLfAreTwoLineEnds", "a\r\nb", "a\n\nb"},
        TextCase{"LoneCrIsALineEnd", "a\rb", "a\nb"},
        TextCase{"TabAndPrintablesKept", "x\ty ~", "x\ty ~"},
        TextCase{"ShortEscapeKeepsTheFollowingByte", "\x1b(B", "B"},
        TextCase{"ShortEscapeWithParenthesis", "a\x1b)0b", "a0b"},
        TextCase{"LongEscapeDropsFourMoreBytes", "\x1b[1mxy", "y"},
        TextCase{"ControlsAndHighBytesDropped", std::string("a\x01\x7f\x80\xff\0b", 7), "ab"},
        TextCase{"EscapeAtTheEndEndsTheText", "ab\x1b", "ab"},
        TextCase{"LongEscapeRunningPastTheEnd", "ab\x1b[1m", "ab"},
        TextCase{"ShortEscapeCutAfterTheEscape", "ab\x1b", "ab"},
        TextCase{"LongEscapeExactlyAtTheEnd", "ab\x1b[1mx", "ab"},
        TextCase{"Empty", "", ""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The filter byte by byte, as simply as it can be said.
std::string filterOneByOne(const std::string& in) {
  std::string out;
  for (std::size_t i = 0; i < in.size();) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b == 0x1b) {
      if (i + 1 >= in.size())
        break;
      // An escape followed by a parenthesis takes 2 bytes, so ESC ( B leaves B; any other takes 5,
      // so ESC [ 1 m x y leaves y.
      const std::size_t length = (in[i + 1] == '(' || in[i + 1] == ')') ? 2 : 5;
      // An escape that runs past the end drops the rest. With two letters before it, a 5-byte
      // escape fits a 7-byte text exactly (2 + 5 = 7) but ends a 6-byte one here.
      if (i + length > in.size())
        break;
      i += length;
      continue;
    }
    if (b == '\n' || b == '\r')
      out += '\n';
    else if (b == '\t' || (b >= 0x20 && b <= 0x7e))
      out += static_cast<char>(b);
    ++i;
  }
  return out;
}

TEST(DocumentTextFilterTest, LongTextsWithEveryKindOfByteAtEveryOffset) {
  // Mostly printable text, as documents are, with the bytes at the edges of
  // the printable range and escapes sprinkled at varying offsets.
  const unsigned char specials[] = {0x1f, 0x20, 0x7e, 0x7f, 0x80, 0xff, 0x00, '\t', '\n', '\r', 0x1b, '('};
  // The fixed seed makes each run test the same texts, so a failure can be repeated.
  std::uint32_t seed = 12345;
  for (std::size_t length : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1000u, 27000u}) {
    for (int round = 0; round < 20; ++round) {
      std::string text(length, 'a');
      for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        // Dense rounds test the byte paths, sparse ones the long printable runs.
        const std::uint32_t r = (seed >> 16) % (round % 2 == 0 ? 64 : 640);
        // Values below 12 index the 12 special bytes: about 19% of the text in even rounds (12 of
        // 64), 2% in odd ones (12 of 640).
        c = r < 12 ? static_cast<char>(specials[r]) : static_cast<char>('a' + r % 26);
      }
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
      ASSERT_EQ(filterDocumentText(bytes, text.size()), filterOneByOne(text)) << "length " << length;
    }
  }
}

class CleanHeadlineTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CleanHeadlineTest, CleansInPlace) {
  std::string text = GetParam().input;
  // The terminator is made part of the string's size, so even an empty result must point inside
  // the bounds checked below.
  text.push_back('\0');
  const char* start = cleanHeadline(text.data());
  ASSERT_GE(start, text.data());
  ASSERT_LT(start, text.data() + text.size());
  EXPECT_EQ(std::string(start), GetParam().expected);
}

// In the escapes case ESC ( goes first, then ESC [ 1 m and one blank, which leaves a single blank
// between the two words.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanHeadlineTest,
    ::testing::Values(
        TextCase{"LeadingBlanksAndTrailingControls", "  Title\x01\x02", "Title"},
        TextCase{"OnlyBlanksGiveTheEmptyText", "    ", ""},
        TextCase{"EmptyStaysEmpty", "", ""},
        TextCase{"EscapesRemoved", "\x1b(Big\x1b[1m  News", "Big News"},
        TextCase{"TrailingHighBytesCut", "caf\xe9\xff", "caf"},
        TextCase{"InnerControlsKept", "a\tb", "a\tb"},
        TextCase{"FirstCharacterIsNeverRemoved", "\x01", "\x01"},
        TextCase{"TabsAreNotBlanksToSkip", "\tx", "\tx"},
        TextCase{"EscapeRunningPastTheEndEndsTheText", "News\x1b[1", "News"},
        TextCase{"TrailingBlanksKept", " a  ", "a  "}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(StripEscapesTest, CopiesTheRestDownAndTerminates) {
  // A writable array, since the text is changed in place. ESC ( goes and its B stays; ESC [ 3 1 m
  // goes whole.
  char text[] = "a\x1b(Bb\x1b[31mc";
  EXPECT_STREQ(stripEscapes(text), "aBbc");
  EXPECT_EQ(cleanHeadline(nullptr), nullptr);
  EXPECT_EQ(stripEscapes(nullptr), nullptr);
}

}  // namespace
}  // namespace ferret
