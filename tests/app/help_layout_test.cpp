#include "app/help_layout.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ferret {
namespace {

HelpTopic topicOf(const char* text) {
  static std::optional<HelpFile> file;
  file = HelpFile::parse(std::string("FERRET HELP 1\n.topic 1 Title\n") + text);
  return *file->topic(1);
}

TEST(HelpLayout, TitleBlankLineThenWrappedParagraphsAndLines) {
  const HelpLayout layout = layoutHelpTopic(topicOf("one two three four five six\n\n  kept   as is\n\n\n"), 10);
  const std::vector<std::wstring> expected = {L"Title", L"", L"one two", L"three four", L"five six", L"",
                                              L"  kept", L"as is"};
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

TEST(HelpLayout, TheSelectionStaysOnALinkThatShowsAcrossWidths) {
  // A reference of blanks only shows where its blanks fall inside a line,
  // and has no span where they fall at a line break.
  const HelpTopic topic = topicOf("see {First|2} then{   |3}and {Last|4} ok\n");
  bool someWidthHidesTheBlankLink = false;
  for (std::size_t width = 1; width <= 40; ++width) {
    const HelpLayout layout = layoutHelpTopic(topic, width);
    SCOPED_TRACE("width " + std::to_string(width));
    ASSERT_EQ(layout.linkCount, 3u);
    someWidthHidesTheBlankLink = someWidthHidesTheBlankLink || layout.firstSpan(1) == nullptr;
    for (int selected = -1; selected < 3; ++selected) {
      const int kept = keptSelection(layout, selected);
      ASSERT_TRUE(kept >= 0 && layout.firstSpan(static_cast<std::size_t>(kept)) != nullptr);
      if (selected >= 0 && layout.firstSpan(static_cast<std::size_t>(selected)) != nullptr) {
        EXPECT_EQ(kept, selected) << "a link that shows stays selected";
      }
      for (bool forward : {true, false}) {
        const int next = nextShownLink(layout, selected, forward);
        ASSERT_TRUE(next >= 0 && layout.firstSpan(static_cast<std::size_t>(next)) != nullptr);
      }
    }
    // Tab goes round the links that show, in order.
    const int afterFirst = nextShownLink(layout, 0, true);
    EXPECT_EQ(afterFirst, layout.firstSpan(1) != nullptr ? 1 : 2);
    EXPECT_EQ(nextShownLink(layout, 2, true), 0);
    EXPECT_EQ(nextShownLink(layout, 0, false), 2);
  }
  EXPECT_TRUE(someWidthHidesTheBlankLink) << "the fixture must show the case";
  const HelpLayout none = layoutHelpMessage(kNoHelpText, 20);
  EXPECT_EQ(keptSelection(none, 0), -1);
  EXPECT_EQ(nextShownLink(none, -1, true), -1);
}

TEST(HelpLayout, LongVerbatimLinesWrapUnderTheirTextColumn) {
  struct Case {
    const char* line;
    std::size_t width;
    std::vector<std::wstring> expected;
  };
  const Case cases[] = {
      // A key table row: the rest of the description continues under it.
      {"  F5       zoom the window in front\n", 24, {L"  F5       zoom the", L"           window in", L"           front"}},
      // No text column: the continuation keeps the line's indentation.
      {"   - type a name and press Enter\n", 16, {L"   - type a name", L"   and press", L"   Enter"}},
      // A text column past half the width would leave too little room.
      {"  Key                description here\n", 30, {L"  Key", L"description here"}},
      // Fits as it is: blanks are kept, nothing wraps.
      {"  kept   as is\n", 14, {L"  kept   as is"}},
  };
  for (const Case& c : cases) {
    const HelpLayout layout = layoutHelpTopic(topicOf(c.line), c.width);
    const std::vector<std::wstring> lines(layout.lines.begin() + 2, layout.lines.end());
    EXPECT_EQ(lines, c.expected) << c.line;
  }
}

TEST(HelpLayout, WindowFitsTheDesktopAndGrowsOnWiderOnes) {
  struct Case {
    std::size_t desktopWidth, desktopHeight;
    HelpWindowSize expected;
  };
  const Case cases[] = {
      {80, 23, {80, 20}},   // 80x25 less the menu bar and the status line
      {60, 15, {60, 15}},   // a small terminal: the whole desktop
      {120, 40, {90, 30}},  // three quarters of a wider one
      {300, 100, {100, 40}},
      {1, 1, {1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(helpWindowSize(c.desktopWidth, c.desktopHeight), c.expected)
        << c.desktopWidth << "x" << c.desktopHeight;
}

// The characters of a text without its blanks, to compare a topic with its layout.
std::wstring withoutBlanks(const std::wstring& text) {
  std::wstring result;
  for (wchar_t c : text)
    if (c != L' ')
      result += c;
  return result;
}

TEST(HelpLayout, NoLineOfTheShippedHelpFileIsCutAt80x25) {
  std::ifstream input(FERRET_SOURCE_DIR "/data/WAISHELP.HLP", std::ios::binary);
  ASSERT_TRUE(input) << "data/WAISHELP.HLP";
  const auto file = HelpFile::parse(input);
  ASSERT_TRUE(file.has_value());
  const std::size_t width = helpTextWidth(helpWindowSize(80, 23).width);
  ASSERT_FALSE(file->contexts().empty());
  for (HelpContext context : file->contexts()) {
    const HelpTopic& topic = *file->topic(context);
    std::wstring source = topic.title;
    for (const HelpBlock& block : topic.blocks)
      for (const HelpRun& run : block.runs)
        source += run.text;
    std::wstring shown;
    for (const std::wstring& line : layoutHelpTopic(topic, width).lines) {
      EXPECT_LE(line.size(), width) << "topic " << context;
      shown += line;
    }
    EXPECT_EQ(withoutBlanks(shown), withoutBlanks(source)) << "topic " << context;
  }
}

TEST(HelpLayout, MessageLayout) {
  const HelpLayout layout = layoutHelpMessage(kNoHelpText, 80);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_EQ(layout.lines[0], L"No help available in this context.");
  EXPECT_EQ(layout.linkCount, 0u);
}

}  // namespace
}  // namespace ferret
