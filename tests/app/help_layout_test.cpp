#include "app/help_layout.h"

#include <gtest/gtest.h>

namespace ferret {
namespace {

HelpTopic topicOf(const char* text) {
  static std::optional<HelpFile> file;
  file = HelpFile::parse(std::string("FERRET HELP 1\n.topic 1 Title\n") + text);
  return *file->topic(1);
}

TEST(HelpLayout, TitleBlankLineThenWrappedParagraphs) {
  const HelpLayout layout = layoutHelpTopic(topicOf("one two three four five six\n\n  kept   as is\n\n\n"), 10);
  const std::vector<std::wstring> expected = {L"Title", L"", L"one two", L"three four", L"five six", L"",
                                              L"  kept   a"};
  EXPECT_EQ(layout.lines, expected);
}

TEST(HelpLayout, LongWordsAreCut) {
  const HelpLayout layout = layoutHelpTopic(topicOf("abcdefghijkl xy\n"), 5);
  const std::vector<std::wstring> expected = {L"Title", L"", L"abcde", L"fghij", L"kl xy"};
  EXPECT_EQ(layout.lines, expected);
}

TEST(HelpLayout, CrossReferenceSpansAndWrapping) {
  const HelpLayout layout = layoutHelpTopic(topicOf("see {New file|2} and {About|4}\n"), 12);
  // "see New file" / "and About"
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(layout.lines[2], L"see New file");
  EXPECT_EQ(layout.lines[3], L"and About");
  EXPECT_EQ(layout.linkCount, 2u);
  ASSERT_EQ(layout.spans.size(), 2u);
  EXPECT_EQ(layout.spans[0], (HelpLinkSpan{2, 4, 8, 0, 2}));
  EXPECT_EQ(layout.spans[1], (HelpLinkSpan{3, 4, 5, 1, 4}));
  EXPECT_EQ(layout.linkAt(2, 4), 0);
  EXPECT_EQ(layout.linkAt(2, 3), -1);
  EXPECT_EQ(layout.linkAt(3, 8), 1);
  EXPECT_EQ(layout.target(1), HelpContext{4});

  // Wrapped inside the reference: one span per line, one link.
  const HelpLayout narrow = layoutHelpTopic(topicOf("{New file|2}\n"), 5);
  ASSERT_EQ(narrow.spans.size(), 2u);
  EXPECT_EQ(narrow.linkCount, 1u);
  EXPECT_EQ(narrow.spans[0], (HelpLinkSpan{2, 0, 3, 0, 2}));
  EXPECT_EQ(narrow.spans[1], (HelpLinkSpan{3, 0, 4, 0, 2}));
}

TEST(HelpLayout, MessageLayout) {
  const HelpLayout layout = layoutHelpMessage(kNoHelpText, 80);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0], L"No help available in this context.");
  EXPECT_EQ(layout.linkCount, 0u);
}

}  // namespace
}  // namespace ferret
