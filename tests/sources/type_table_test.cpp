/*
 * Fixes how the type table file is parsed and how types are looked up in it. readTable writes
 * contents to a temporary file, lets readTypeTable fill the global typeTable and returns a copy to
 * compare; the lookup tests then work on the table it leaves behind. findTypeIndex falls back on
 * index 0, which makes the first entry the default, and typeTextFlag turns an index into its flag.
 * loadTypeTable looks for the file in the directory of sourcePattern and ends the program if it
 * can't open it.
 */
#include "sources/type_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::TempDirectory;

using Entries = std::vector<std::pair<std::string, int>>;

Entries readTable(const std::string& contents) {
  TempDirectory directory;
  const std::string path = directory.file("ferret.typ");
  testing::writeFile(path, contents);
  // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
  EXPECT_EQ(readTypeTable(path.c_str()), 0);
  Entries entries;
  for (const TypeEntry& entry : typeTable)
    entries.emplace_back(entry.name, entry.isText);
  return entries;
}

struct TableCase {
  const char* name;
  std::string contents;
  Entries expected;
};

// Makes GoogleTest print the case name rather than the bytes of the struct.
void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TypeTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(TypeTableTest, ReadsTheEntries) {
  EXPECT_EQ(readTable(GetParam().contents), GetParam().expected);
}

const std::string kLongName(130, 'n');

// An entry needs a name and a decimal number: "0x1" is read as 0, up to the x, and "yes" drops the
// line. Flags are clamped to the range -32768 to 32767. In the NUL case the length of 16 is given
// because the literal holds a NUL; its first line ends there as "TE", without a number, and is
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeTableTest,
    ::testing::Values(
        TableCase{"Plain", "TEXT 1\nGIF 0\n", {{"TEXT", 1}, {"GIF", 0}}},
        TableCase{"LeadingBlanksAndTabs", "   TEXT\t\t1\n", {{"TEXT", 1}}},
        TableCase{"CommentEvenWithAValidEntry", "#TEXT 1\nGIF 0\n", {{"GIF", 0}}},
        TableCase{"EmptyAndBlankLinesSkipped", "\nTEXT 1\n   \n\r\nGIF 0\n", {{"TEXT", 1}, {"GIF", 0}}},
        TableCase{"LineWithoutANumberSkipped", "TEXT\nWHAT yes\nGIF 0\n", {{"GIF", 0}}},
        TableCase{"CrLfLines", "TEXT 1\r\nGIF 0\r\n", {{"TEXT", 1}, {"GIF", 0}}},
        TableCase{"LastLineWithoutLineFeed", "TEXT 1", {{"TEXT", 1}}},
        TableCase{"WhatFollowsTheNumberIgnored", "TEXT 1 text documents\nPS 0x1\n", {{"TEXT", 1}, {"PS", 0}}},
        TableCase{"SignedAndClampedFlags", "A -1\nB +2\nC 99999999999\nD -99999999999\n",
                  {{"A", -1}, {"B", 2}, {"C", 32767}, {"D", -32768}}},
        TableCase{"WholeLongNames", "APPLICATION/POSTSCRIPT 0\n", {{"APPLICATION/POSTSCRIPT", 0}}},
        // 130 characters and " 1": the first 127 hold no number, the rest "nnn 1" is an entry.
        TableCase{"OverlongLineSplit", kLongName + " 1\nTEXT 1\n", {{"nnn", 1}, {"TEXT", 1}}},
        TableCase{"NulAndBinaryBytes", std::string("TE\0XT 1\n\xff\xfe 1\n\x01\x02\n", 16), {{"\xff\xfe", 1}}},
        TableCase{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<TableCase>& testCase) { return testCase.param.name; });

TEST(TypeTableTest, TheFirstEntryIsTheDefault) {
  // TEXT stands at 0 and again at 2; the lookup gives the first.
  readTable("TEXT 1\nGIF 0\nTEXT 0\n");
  EXPECT_EQ(findTypeIndex("TEXT"), 0);
  EXPECT_EQ(findTypeIndex("GIF"), 1);
  EXPECT_EQ(findTypeIndex("PS"), 0);
  EXPECT_EQ(findTypeIndex("text"), 0);  // case-sensitive: not found, the default
  EXPECT_EQ(findTypeIndex(nullptr), 0);
  EXPECT_NE(typeTextFlag(findTypeIndex("PS")), 0);  // PS takes TEXT's flag
  EXPECT_EQ(typeTextFlag(findTypeIndex("GIF")), 0);
}

TEST(TypeTableTest, KeepsEveryEntry) {
  std::string contents;
  for (int i = 0; i < 200; ++i)
    contents += "TYPE" + std::to_string(i) + " " + std::to_string(i % 2) + "\n";
  // This call also fills the global table that the two lookups below use; entry 199 has flag 199 %
  // 2 = 1.
  EXPECT_EQ(readTable(contents).size(), 200u);
  EXPECT_EQ(findTypeIndex("TYPE199"), 199);
  EXPECT_EQ(typeTextFlag(199), 1);
}

// The fallback index 0 has no entry behind it when the table is empty, so typeTextFlag must take
// an index out of range and answer 0.
TEST(TypeTableTest, AnEmptyTableMakesNothingText) {
  readTable("# nothing here\n");
  EXPECT_EQ(findTypeIndex("TEXT"), 0);
  EXPECT_EQ(typeTextFlag(0), 0);
  EXPECT_EQ(typeTextFlag(-1), 0);
}

TEST(TypeTableTest, AMissingFileLeavesTheTableAlone) {
  readTable("TEXT 1\n");
  TempDirectory directory;
  // The new directory is empty, so opening fails. The entry read before must remain, which means
  // that the table may not be cleared until the file is open.
  EXPECT_EQ(readTypeTable(directory.file("ferret.typ").c_str()), -1);
  EXPECT_EQ(typeTable.size(), 1u);
}

TEST(TypeTableTest, LoadTypeTableLooksBesideThePattern) {
  TempDirectory directory;
  testing::writeFile(directory.file("ferret.typ"), "HTML 1\n");
  // Only the directory part counts: "*.src" gives way to "ferret.typ".
  const std::string pattern = directory.path() + "/*.src";
  pattern.copy(sourcePattern, pattern.size());
  // copy() adds no NUL, and sourcePattern may still hold a longer text from an earlier test.
  sourcePattern[pattern.size()] = '\0';
  loadTypeTable();
  ASSERT_EQ(typeTable.size(), 1u);
  EXPECT_EQ(typeTable[0].name, "HTML");
}

TEST(TypeTableTest, LoadTypeTableEndsTheProgramWithoutTheFile) {
  TempDirectory directory;
  const std::string pattern = directory.path() + "/*.src";
  pattern.copy(sourcePattern, pattern.size());
  sourcePattern[pattern.size()] = '\0';
  // EXPECT_EXIT runs the call in a child process, so the test program itself goes on. The text is
  // a regular expression matched against the child's standard error.
  EXPECT_EXIT(loadTypeTable(), ::testing::ExitedWithCode(255),
              "Fatal Error: Cannot open\nfile \"ferret.typ\", aborting...");
}

}  // namespace
}  // namespace ferret
