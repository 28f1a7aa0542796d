/*
 * Runs TextFileReader over real files: contents go to a temporary file and are read back in pieces
 * that must match. A line keeps its line feed, CR LF reads as one line feed, and a limit splits a
 * long line without losing anything. Further tests cover readAll, lineText and paths that must not
 * open.
 */
#include "base/text_file_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::TempDirectory;

std::vector<std::string> readLines(const std::string& contents, std::size_t limit) {
  TempDirectory directory;
  const std::string path = directory.file("text");
  testing::writeFile(path, contents);
  FileHandle file = openForReading(path.c_str());
  // Not an ASSERT, since a fatal assertion returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(file);
  std::vector<std::string> lines;
  TextFileReader reader(file.get());
  // Only an empty optional ends the loop; a blank line arrives as "\n" and does not.
  while (std::optional<std::string> line = reader.readLine(limit))
    lines.push_back(*line);
  return lines;
}

struct LineCase {
  // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
  const char* name;
  std::string contents;
  std::size_t limit;
  std::vector<std::string> expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw fields.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class TextFileReaderTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextFileReaderTest, ReadsLinesAsText) {
  EXPECT_EQ(readLines(GetParam().contents, GetParam().limit), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReaderTest,
    ::testing::Values(
        LineCase{"LfLines", "ab\ncd\n", 10, {"ab\n", "cd\n"}},
        LineCase{"CrLfReadsLikeLf", "ab\r\ncd\r\n", 10, {"ab\n", "cd\n"}},
        LineCase{"LoneCrStays", "a\rb\r\r\n", 10, {"a\rb\r\n"}},
        LineCase{"CrAtEndOfFileStays", "ab\r", 10, {"ab\r"}},
        LineCase{"LastLineWithoutLineFeed", "ab\ncd", 10, {"ab\n", "cd"}},
        LineCase{"LongLineSplitAtLimit", "abcdefg\n", 3, {"abc", "def", "g\n"}},
        LineCase{"CrLfCountsAsOneCharacter", "abc\r\nd\n", 3, {"abc", "\n", "d\n"}},
        LineCase{"NulBytesComeThrough", std::string("a\0b\n", 4), 10, {std::string("a\0b\n", 4)}},
        LineCase{"EmptyFile", "", 10, {}}),
    [](const ::testing::TestParamInfo<LineCase>& testCase) { return testCase.param.name; });

TEST(TextFileReaderTest, LineTextEndsAtTheFirstNul) {
  EXPECT_EQ(lineText(std::string("ab\0cd\n", 6)), "ab");
  EXPECT_EQ(lineText("abc\n"), "abc\n");
}

TEST(TextFileReaderTest, ReadAllStopsAtItsLimit) {
  TempDirectory directory;
  testing::writeFile(directory.file("text"), "a\r\nbcdef");
  FileHandle file = openForReading(directory.file("text").c_str());
  ASSERT_TRUE(file);
  TextFileReader reader(file.get());
  // The limit counts characters after conversion: the five bytes a, CR, LF, b, c make four. The
  // reader keeps its place, so the next call goes on at d.
  EXPECT_EQ(reader.readAll(4), "a\nbc");
  EXPECT_EQ(reader.readAll(100), "def");
}

TEST(TextFileReaderTest, DirectoriesAndMissingFilesDoNotOpen) {
  TempDirectory directory;
  EXPECT_FALSE(openForReading(directory.path().c_str()));
  EXPECT_FALSE(openForReading(directory.file("missing").c_str()));
  EXPECT_FALSE(openForReading(nullptr));
}

}  // namespace
}  // namespace ferret
