/*
 * Pins down how a message is broken into lines for a box on a text screen. wrapMessageText takes
 * the line width itself, while fitMessageToScreen takes the screen's columns and works out the
 * width. Both return one string with line feeds between the lines, which the tests split again
 * with getline to measure each line in bytes.
 */
#include "desktop/message_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace ferret {
namespace {

// A blank at a break is dropped, but a slash stays at the end of its line. With width 14,
// "/a/long/path/" takes 13 bytes and "already exists." would take 15, so its two words part. Only
// a piece that is too long by itself is cut at the width.
TEST(MessageLines, LinesAreBrokenToFitTheWidth) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* wrapped;
  } cases[] = {
      {"short", 20, "short"},
      {"", 5, ""},
      {"exactly ten", 11, "exactly ten"},
      {"one two three", 8, "one two\nthree"},
      {"/a/long/path/name.qst already exists.", 14, "/a/long/path/\nname.qst\nalready\nexists."},
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      {"kept\nlines", 10, "kept\nlines"},
      {"a first line\nand a second", 7, "a first\nline\nand a\nsecond"},
      {"ab\xc3\xa9\xc3\xa9", 3, "ab\n\xc3\xa9\n\xc3\xa9"},  // no cut inside a UTF-8 sequence
      {"\x81\x81\x81\x81", 3, "\x81\x81\x81\n\x81"},        // 8-bit text that is not UTF-8
  };
  for (const Case& c : cases)
    EXPECT_EQ(wrapMessageText(c.text, c.width), c.wrapped) << c.text << " / " << c.width;
}

TEST(MessageLines, ALongReplaceQuestionFitsAnEightyColumnScreenWhole) {
  const std::string question =
      "/work/demo/a_rather_long_directory_name_for_testing_the_replace_question_box/q.qst already exists. "
      "Replace it?";
  const std::string wrapped = wrapMessageText(question, 72);
  std::istringstream lines(wrapped);
  std::string joined;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 72u) << line;
    joined += line;
  }
  // Only blanks at the breaks are dropped; every other byte is kept in order.
  std::string expected = question;
  std::erase(expected, ' ');
  std::erase(joined, ' ');
  EXPECT_EQ(joined, expected);
  EXPECT_NE(wrapped.find("Replace it?"), std::string::npos);
}

TEST(MessageLines, ABoxFitsTheScreenWithItsFrame) {
  const std::string error = "Error opening file '/work/demo/a_rather_long_directory_name/with/more/parts/q.qst'";
  struct Case {
    std::size_t columns;
    // The limit is eight columns less than the screen, 80 giving 72, but never under 20, even for
    // zero columns.
    std::size_t longest;
  } cases[] = {{80, 72}, {132, 124}, {20, 20}, {0, 20}};
  for (const Case& c : cases) {
    std::istringstream lines(fitMessageToScreen(error, c.columns));
    std::size_t longest = 0;
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count)
      longest = std::max(longest, line.size());
    EXPECT_LE(longest, c.longest) << c.columns;
    // The text has 82 bytes, so it must wrap at 72 and 20 and stay on one line at 124.
    EXPECT_EQ(count > 1, error.size() > c.longest) << c.columns;
  }
}

}  // namespace
}  // namespace ferret
