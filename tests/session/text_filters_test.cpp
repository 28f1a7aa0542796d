#include "session/text_filters.h"

#include <gtest/gtest.h>

#include <string>

namespace ferret {
namespace {

struct FilterCase {
  const char* name;
  std::string input;
  std::string expected;
};

class DocumentTextFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DocumentTextFilterTest, WritesWhatATextDocumentShows) {
  const std::string& in = GetParam().input;
  EXPECT_EQ(filterDocumentText(reinterpret_cast<const std::uint8_t*>(in.data()), in.size()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTextFilterTest,
    ::testing::Values(
        FilterCase{"CrLfAreTwoLineEnds", "a\r\nb", "a\n\nb"},
        FilterCase{"LoneCrIsALineEnd", "a\rb", "a\nb"},
        FilterCase{"TabAndPrintablesKept", "x\ty ~", "x\ty ~"},
        FilterCase{"ShortEscapeKeepsTheFollowingByte", "\x1b(B", "B"},
        FilterCase{"ShortEscapeWithParenthesis", "a\x1b)0b", "a0b"},
        FilterCase{"LongEscapeDropsFourMoreBytes", "\x1b[1mxy", "y"},
        FilterCase{"ControlsAndHighBytesDropped", std::string("a\x01\x7f\x80\xff\0b", 7), "ab"},
        FilterCase{"EscapeAtTheEndEndsTheText", "ab\x1b", "ab"},
        FilterCase{"LongEscapeRunningPastTheEnd", "ab\x1b[1m", "ab"},
        FilterCase{"ShortEscapeCutAfterTheEscape", "ab\x1b", "ab"},
        FilterCase{"LongEscapeExactlyAtTheEnd", "ab\x1b[1mx", "ab"},
        FilterCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeadlineCase {
  const char* name;
  std::string input;
  std::string expected;
};

class CleanHeadlineTest : public ::testing::TestWithParam<HeadlineCase> {};

TEST_P(CleanHeadlineTest, CleansInPlace) {
  std::string text = GetParam().input;
  text.push_back('\0');
  const char* start = cleanHeadline(text.data());
  ASSERT_GE(start, text.data());
  ASSERT_LT(start, text.data() + text.size());
  EXPECT_EQ(std::string(start), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanHeadlineTest,
    ::testing::Values(
        HeadlineCase{"LeadingBlanksAndTrailingControls", "  Title\x01\x02", "Title"},
        HeadlineCase{"OnlyBlanksGiveTheEmptyText", "    ", ""},
        HeadlineCase{"EmptyStaysEmpty", "", ""},
        HeadlineCase{"EscapesRemoved", "\x1b(Big\x1b[1m  News", "Big News"},
        HeadlineCase{"TrailingHighBytesCut", "caf\xe9\xff", "caf"},
        HeadlineCase{"InnerControlsKept", "a\tb", "a\tb"},
        HeadlineCase{"FirstCharacterIsNeverRemoved", "\x01", "\x01"},
        HeadlineCase{"TabsAreNotBlanksToSkip", "\tx", "\tx"},
        HeadlineCase{"EscapeRunningPastTheEndEndsTheText", "News\x1b[1", "News"},
        HeadlineCase{"TrailingBlanksKept", " a  ", "a  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StripEscapesTest, CopiesTheRestDownAndTerminates) {
  char text[] = "a\x1b(Bb\x1b[31mc";
  EXPECT_STREQ(stripEscapes(text), "aBbc");
  EXPECT_EQ(cleanHeadline(nullptr), nullptr);
  EXPECT_EQ(stripEscapes(nullptr), nullptr);
}

}  // namespace
}  // namespace ferret
