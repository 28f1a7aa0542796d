/*
 * Writes questions to files and reads them back, comparing the bytes on disk and the fields in
 * memory. A question file is text: the query, the maximum number of documents, a count, three
 * lines for an entry, then the names of the selected sources, one to a line. The fixture gives
 * each test a temporary directory and a small type table, which supplies the text flag that the
 * file itself does not hold. Round trips and write failures come first, followed by a table of
 * damaged files run through one parameterised test, and a check that cuts the example at every
 * length.
 */
#include "question/question_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sources/source_catalogue.h"
#include "sources/type_table.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::ErrorBoxRecorder;
using testing::TempDirectory;

// The count and the first entry share a line: 1, then server, port, database and type. The
// headline has its own line. The next starts with the number of id bytes (3), goes on with the
// bytes in hex, and ends with two blanks and the document size (1532). The id bytes are 0x41, 0x80
// and 0x07: a byte from 0x80 up gets ff in front, and 7 has no leading zero.
const std::string kExample =
    "graphics hardware\r\n40\r\n1 hostname 210 images TEXT\r\n1000 Framebuffer notes\r\n3 41 ff80 7  1532\r\n"
    "images\r\npapers\r\n";

// Takes its text by value, so the shared constant it is called with stays as it is and the result
// differs in line ends alone.
std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// An empty id is passed as size 0 with a null pointer. The id parameter lives until the call
// returns, and ResultEntry copies the bytes, so the entry does not depend on it afterwards.
std::unique_ptr<ResultEntry> makeEntry(const char* headline, std::vector<std::uint8_t> id = {},
                                       const char* server = "hostname", std::int32_t size = 0) {
  const DocumentId documentId{static_cast<std::uint32_t>(id.size()), id.empty() ? nullptr : id.data()};
  return std::make_unique<ResultEntry>(server, "210", "images", headline, "TEXT", &documentId, size, 1);
}

class QuestionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sourceCatalogue.clear();
    // The order matters: a type that is not in the table takes the flag of entry 0, so TEXT with
    // flag 1 has to come first for the unknown type "foo" to read back as text.
    typeTable = {TypeEntry{"TEXT", 1}, TypeEntry{"GIF", 0}};
  }

  std::string path(const char* name = "q.qst") const { return directory_.file(name); }

  // Reads contents as a question file into question; returns the reader's result.
  int readContents(const std::string& contents, QuestionData& question) {
    testing::writeFile(path(), contents);
    return readQuestionFile(path().c_str(), question);
  }

  // GoogleTest builds a new fixture object for each test, so each test starts in a directory of
  // its own and can reuse the name q.qst.
  TempDirectory directory_;
};

TEST_F(QuestionFileTest, WritesTheExampleByteForByte) {
  // The maximum is not set here; the 40 in the expected file is what a new QuestionData holds.
  QuestionData question;
  question.setQuery("graphics hardware");
  question.resultEntries.append(makeEntry("1000 Framebuffer notes", {0x41, 0x80, 0x07}, "hostname", 1532));
  // Inserted in reverse: the file lists images first because the collection keeps its names
  // sorted.
  question.selectedSources.insert("papers");
  question.selectedSources.insert("images");
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);
  EXPECT_EQ(testing::readFile(path()), kExample);
}

TEST_F(QuestionFileTest, ReadsTheExampleWithCrLfAndWithLf) {
  for (const std::string& contents : {kExample, withoutCarriageReturns(kExample)}) {
    QuestionData question;
    ASSERT_EQ(readContents(contents, question), 0);
    EXPECT_EQ(question.query, "graphics hardware");
    EXPECT_EQ(question.maxDocsText, "40");
    EXPECT_EQ(question.documentCount, 1);
    ASSERT_EQ(question.resultEntries.count(), 1u);
    const ResultEntry& entry = question.resultEntries.at(0);
    EXPECT_EQ(entry.server, "hostname");
    EXPECT_EQ(entry.port, "210");
    EXPECT_EQ(entry.database, "images");
    EXPECT_EQ(entry.type, "TEXT");
    EXPECT_EQ(entry.headline, "1000 Framebuffer notes");
    // Stops the test on a wrong size, since the next check reads three bytes through the raw
    // pointer.
    ASSERT_EQ(entry.documentId->size, 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(entry.documentId->bytes, entry.documentId->bytes + 3),
              (std::vector<std::uint8_t>{0x41, 0x80, 0x07}));
    EXPECT_EQ(entry.size, 1532);
    // The flag is looked up by type when the file is read: TEXT has 1 in the table from SetUp.
    EXPECT_EQ(entry.isText, 1);
    EXPECT_EQ(question.selectedSources.items(), (std::vector<std::string>{"images", "papers"}));
    EXPECT_TRUE(question.resultLines.empty());  // left to rebuildResultLines
  }
}

// Covers the whole range of a byte, because the spelling changes halfway: values up to 7f are
// written plainly, and those from 0x80 on as four hex digits, the way a sign-extended 16-bit
// number looks.
TEST_F(QuestionFileTest, EveryIdByteRoundTrips) {
  std::vector<std::uint8_t> id;
  for (int byte = 0; byte < 256; ++byte)
    id.push_back(static_cast<std::uint8_t>(byte));
  QuestionData question;
  question.resultEntries.append(makeEntry("   1 all bytes", id));
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);
  const std::string written = testing::readFile(path());
  // The count 256 is decimal while the bytes after it are hex without padding.
  EXPECT_NE(written.find("\r\n256 0 1 2 "), std::string::npos);
  EXPECT_NE(written.find(" 7e 7f ff80 ff81 "), std::string::npos);
  // The id line ends with the last byte, 0xff, as ffff, then two blanks and the size, which
  // makeEntry leaves at 0.
  EXPECT_NE(written.find(" fffe ffff  0\r\n"), std::string::npos);

  QuestionData reopened;
  ASSERT_EQ(readQuestionFile(path().c_str(), reopened), 0);
  ASSERT_EQ(reopened.resultEntries.count(), 1u);
  const DocumentId* read = reopened.resultEntries.at(0).documentId;
  ASSERT_EQ(read->size, 256u);
  EXPECT_EQ(std::vector<std::uint8_t>(read->bytes, read->bytes + 256), id);
}

// With no entries nothing ends the line after the count, so the first name follows it directly: "0
// images". The reader must take the number and the blank and leave the rest of that line as a
// name.
TEST_F(QuestionFileTest, NoResultsJoinsTheCountToTheFirstSourceName) {
  QuestionData question;
  question.setQuery("words");
  question.selectedSources.insert("images");
  question.selectedSources.insert("papers");
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);
  EXPECT_EQ(testing::readFile(path()), "words\r\n40\r\n0 images\r\npapers\r\n");
  QuestionData reopened;
  ASSERT_EQ(readQuestionFile(path().c_str(), reopened), 0);
  EXPECT_EQ(reopened.resultEntries.count(), 0u);
  EXPECT_EQ(reopened.documentCountText(), "0 Documents");
  EXPECT_EQ(reopened.selectedSources.items(), (std::vector<std::string>{"images", "papers"}));
}

// Among equal scores the line inserted last comes first, so the order shown depends on the order
// of the entries. The file therefore has to keep the entries as they arrived, not as they are
// displayed; rebuilding the lines from it then gives the same ties again.
TEST_F(QuestionFileTest, SavingAndReopeningKeepsTheOrderOfTheResults) {
  QuestionData question;
  const char* arrival[] = {"  50 first fifty", "No Result. Catalog of db", "1000 top", "  50 second fifty",
                           "database unavailable", "   7 seven", "  50 third fifty"};
  for (const char* headline : arrival)
    question.resultEntries.append(makeEntry(headline, {1, 2}));
  // A diagnostic as a run stores it: placeholder words in the fields, no document id and a text
  // flag of 0.
  question.resultEntries.append(
      std::make_unique<ResultEntry>("server.down", "foo", "foo", "Diagnostic text", "foo", nullptr, 0, 0));
  question.rebuildResultLines();
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);

  QuestionData reopened;
  ASSERT_EQ(readQuestionFile(path().c_str(), reopened), 0);
  // Scores survive the lost blanks because a line's score is read from its first five characters:
  // "50 third fifty" still gives 50 and "7 seven" still gives 7. The three lines without a number
  // count as 0 and appear in reverse order of arrival.
  reopened.rebuildResultLines();
  // The leading blanks of low scores are not read back; the order stays.
  EXPECT_EQ(reopened.resultLines.items(),
            (std::vector<std::string>{"1000 top", "50 third fifty", "50 second fifty", "50 first fifty", "7 seven",
                                      "Diagnostic text", "database unavailable", "No Result. Catalog of db"}));
  // Removes the leading blanks from the lines of the saved question, so that the two lists can be
  // compared as whole strings.
  std::vector<std::string> expected;
  for (const std::string& line : question.resultLines.items())
    expected.push_back(line.substr(line.find_first_not_of(' ')));
  EXPECT_EQ(reopened.resultLines.items(), expected);
  // The reader sets the count from the entries it read, seven from the loop and the diagnostic,
  // which a run itself would not have counted.
  EXPECT_EQ(reopened.documentCount, 8);
  const ResultEntry* diagnostic = findEntry(reopened.resultEntries, "Diagnostic text");
  ASSERT_NE(diagnostic, nullptr);
  EXPECT_EQ(diagnostic->server, "server.down");
  EXPECT_EQ(diagnostic->documentId->size, 0u);
  EXPECT_EQ(diagnostic->isText, 1);  // "foo" is not in the table: it takes entry 0's flag
}

// The file is read line by line, so a break inside a text would shift everything after it. Each
// break character becomes one blank on the way out.
TEST_F(QuestionFileTest, LineBreaksInsideTextsDoNotBreakTheFile) {
  QuestionData question;
  question.setQuery("two\nlines");
  question.resultEntries.append(makeEntry("  10 head\r\nline"));
  question.selectedSources.insert("a\nb");
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);
  QuestionData reopened;
  ASSERT_EQ(readQuestionFile(path().c_str(), reopened), 0);
  EXPECT_EQ(reopened.query, "two lines");
  ASSERT_EQ(reopened.resultEntries.count(), 1u);
  // Two blanks, one for \r and one for \n; the blanks in front of the score are lost in reading,
  // as for other headlines.
  EXPECT_EQ(reopened.resultEntries.at(0).headline, "10 head  line");
  EXPECT_EQ(reopened.selectedSources.items(), (std::vector<std::string>{"a b"}));
}

TEST_F(QuestionFileTest, EntriesAServerMayMakeReadBack) {
  QuestionData question;
  // Lends only its size to oneByte, which supplies the byte itself.
  const DocumentId id{1, nullptr};
  std::uint8_t byte = 7;
  const DocumentId oneByte{id.size, &byte};
  // No type from the server, and a diagnostic without text.
  question.resultEntries.append(std::make_unique<ResultEntry>("h", "210", "db", "  50 untyped", "", &oneByte, 9, 1));
  question.resultEntries.append(std::make_unique<ResultEntry>("server.down", "foo", "foo", "", "foo", nullptr, 0, 0));
  question.selectedSources.insert("db");
  // Set up before the write, so that a message box from either the writing or the reading would be
  // caught.
  ErrorBoxRecorder errors;
  ASSERT_EQ(writeQuestionFile(path().c_str(), question), 0);
  QuestionData reopened;
  ASSERT_EQ(readQuestionFile(path().c_str(), reopened), 0);
  EXPECT_TRUE(errors.messages.empty());
  ASSERT_EQ(reopened.resultEntries.count(), 2u);
  // An empty type reads back as TEXT. An empty word on the fields line would make the reader drop
  // the entry, as the case EntriesWithEmptyFieldsDropped shows.
  EXPECT_EQ(reopened.resultEntries.at(0).type, "TEXT");
  EXPECT_EQ(reopened.resultEntries.at(0).headline, "50 untyped");
  EXPECT_EQ(reopened.resultEntries.at(1).server, "server.down");
  // The empty headline still takes a line of its own; without it the id line would be read as the
  // headline.
  EXPECT_EQ(reopened.resultEntries.at(1).headline, "");
  EXPECT_EQ(reopened.selectedSources.items(), std::vector<std::string>{"db"});
}

TEST_F(QuestionFileTest, FailuresAreReportedAndKeepTheOldFile) {
  QuestionData question;
  question.setQuery("new question");
  // The headlines alone come to 50 times 43, or 2150 bytes, far beyond the 256 bytes allowed
  // below, so the write has to fail partway.
  for (int i = 0; i < 50; ++i)
    question.resultEntries.append(makeEntry("  10 a result line long enough to need room"));
  // Written before the limit is set, as the file whose contents must survive the failed write.
  testing::writeFile(path(), kExample);
  ErrorBoxRecorder errors;
  {
    // The inner block confines the limit to this one write, so the checks that follow run without
    // it.
    testing::FileSizeLimit limit(256);
    // Without a working limit the write would succeed, and the test would say nothing about
    // failures.
    ASSERT_TRUE(limit.active());
    EXPECT_EQ(writeQuestionFile(path().c_str(), question), -1);
  }
  EXPECT_EQ(testing::readFile(path()), kExample);
  // The directory "no" does not exist, so the path can be opened neither for writing nor for
  // reading.
  const std::string missing = directory_.file("no/such.qst");
  EXPECT_EQ(writeQuestionFile(missing.c_str(), question), -1);
  QuestionData unread;
  EXPECT_EQ(readQuestionFile(missing.c_str(), unread), -1);
  // One box for each failure, in the order of the calls. A write that runs out of room is reported
  // with the same words as a file that cannot be opened, and names the question file itself.
  EXPECT_EQ(errors.messages, (std::vector<std::string>{"Error opening file '" + path() + "'",
                                                       "Error opening file '" + missing + "'",
                                                       "Error opening file '" + missing + "'"}));
}

// What the reader keeps of a damaged or unusual file.
struct ReadCase {
  const char* name;
  std::string contents;
  // -1 when the file ends before the second line has a single byte, otherwise 0. A missing count
  // still gives 0.
  int result;
  // What was read before a failure stays: a file with nothing but "only" returns -1 and still sets
  // the query.
  std::string query;
  // Stays at the default "40" when the file ends before this line; an empty line makes it empty.
  std::string maxDocs;
  std::vector<std::string> headlines;  // of resultEntries, in order
  std::vector<std::string> sources;
  int damaged = 0;  // entries dropped, as the message tells
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class QuestionFileReadTest : public QuestionFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(QuestionFileReadTest, KeepsWhatCanBeRead) {
  const ReadCase& c = GetParam();
  QuestionData question;
  ErrorBoxRecorder errors;
  EXPECT_EQ(readContents(c.contents, question), c.result);
  std::vector<std::string> expectedErrors;
  // The message counts the dropped entries and has a singular form for one.
  if (c.damaged > 0)
    expectedErrors.push_back("Question file '" + path() + "': " + std::to_string(c.damaged) +
                             (c.damaged == 1 ? " damaged result entry" : " damaged result entries") + " dropped");
  // A case with no damaged entry expects no box at all, even where the result is -1.
  EXPECT_EQ(errors.messages, expectedErrors);
  EXPECT_EQ(question.query, c.query);
  EXPECT_EQ(question.maxDocsText, c.maxDocs);
  std::vector<std::string> headlines;
  for (std::size_t i = 0; i < question.resultEntries.count(); ++i)
    headlines.push_back(question.resultEntries.at(i).headline);
  EXPECT_EQ(headlines, c.headlines);
  // The count follows the entries kept, not the number written in the file.
  EXPECT_EQ(question.documentCount, static_cast<std::int16_t>(c.headlines.size()));
  EXPECT_EQ(question.selectedSources.items(), c.sources);
}

// One intact entry of three lines: the fields, the headline, and an id of two bytes (1 and 2) with
// size 99. It has no count in front, so the cases can put their own there.
const std::string kEntry = "h 210 db TEXT\n  10 ten\n2 1 2  99\n";
// Longer than the limits on the query, on a word and on a source name; the first and the last are
// cut to 127 characters.
const std::string kLong(300, 'w');

// The count is an upper bound: in "3", one entry, images, papers, the line "images" lacks the four
// fields, so it and what follows are read as names. An entry with wrong fields or id bytes is
// dropped with its three lines, and reading goes on behind it. "x a" has no number, so the whole
// line is a name. Limits cut text: "100" becomes "10", a headline keeps 1023 characters. The last
// case gives its length, 38, because the literal holds NUL bytes, at which a text ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionFileReadTest,
    ::testing::Values(
        ReadCase{"LeadingBlanksOfTheHeadlineDropped", "q\n40\n1 " + kEntry, 0, "q", "40", {"10 ten"}, {}},
        ReadCase{"LastNameWithoutLineEndDropped", "q\n40\n0 a\nb", 0, "q", "40", {}, {"a"}},
        ReadCase{"EmptyLinesAreNoNames", "q\n40\n0 a\n\n\nb\n", 0, "q", "40", {}, {"a", "b"}},
        ReadCase{"DuplicateNamesOnce", "q\n40\n0 b\na\nb\n", 0, "q", "40", {}, {"a", "b"}},
        ReadCase{"EmptyQueryAndMaxDocs", "\n\n0 a\n", 0, "", "", {}, {"a"}},
        ReadCase{"EmptyFile", "", -1, "", "40", {}, {}},
        ReadCase{"OnlyTheQuery", "only\n", -1, "only", "40", {}, {}},
        ReadCase{"QueryWithoutLineEnd", "only", -1, "only", "40", {}, {}},
        ReadCase{"NoCount", "q\n40\n", 0, "q", "40", {}, {}},
        ReadCase{"LongQueryAndMaxDocsCut", kLong + "\n100\n0 a\n", 0, kLong.substr(0, 127), "10", {}, {"a"}},
        ReadCase{"CountLargerThanTheEntries", "q\n40\n3 " + kEntry + "images\npapers\n", 0, "q", "40", {"10 ten"},
                 {"images", "papers"}},
        ReadCase{"NegativeCount", "q\n40\n-2 a\n", 0, "q", "40", {}, {"a"}},
        ReadCase{"CountNotANumber", "q\n40\nx a\n", 0, "q", "40", {}, {"x a"}},
        ReadCase{"EndOfFileInsideTheIdLine", "q\n40\n2 " + kEntry + "h 210 db TEXT\n  20 x\n5 1 2", 0, "q", "40",
                 {"10 ten"}, {}, 1},
        ReadCase{"EndOfFileAfterTheFieldsLine", "q\n40\n1 h 210 db TEXT\n", 0, "q", "40", {}, {}, 1},
        ReadCase{"CountLargerByMoreThanTheNames", "q\n40\n9 " + kEntry + "a\nb\nc\nd\ne\n", 0, "q", "40",
                 {"10 ten"}, {"a", "b", "c", "d", "e"}},
        ReadCase{"EndOfFileAfterTheWords", "q\n40\n1 h 210 db", 0, "q", "40", {}, {}},
        ReadCase{"IdCountLargerThanTheBytes", "q\n40\n1 h 210 db TEXT\n  10 ten\n999999 1 2  99\n", 0, "q", "40",
                 {}, {}, 1},
        ReadCase{"NegativeIdCount", "q\n40\n1 h 210 db TEXT\n  10 ten\n-1  99\na\n", 0, "q", "40", {}, {"a"}, 1},
        ReadCase{"DamagedEntryDroppedAndTheOthersKept",
                 "q\n40\n3 " + kEntry + "h 210 blank in database TEXT\n  12 blank in database\n0  0\n" +
                     "h 210 db TEXT\n  20 twenty\n3 0 7f ffff  -1\nimages\n",
                 0, "q", "40", {"10 ten", "20 twenty"}, {"images"}, 1},
        ReadCase{"EntriesWithEmptyFieldsDropped",
                 "q\n40\n2 h 210 db \n  5 no type\n0  1\n h 210 db TEXT\n 1 x\n1 2 3  4\nsrc\n", 0, "q", "40",
                 {}, {"src"}, 2},
        ReadCase{"EmptyHeadlineKept", "q\n40\n1 h 210 db TEXT\n\n0  5\na\n", 0, "q", "40", {""}, {"a"}},
        ReadCase{"LastEntryWithoutLineEndKept", "q\n40\n1 " + kEntry.substr(0, kEntry.size() - 1), 0, "q", "40",
                 {"10 ten"}, {}},
        ReadCase{"LongWordsCut", "q\n40\n1 " + kLong + " 210 db TEXT\n  10 ten\n0  5\n", 0, "q", "40", {"10 ten"},
                 {}},
        ReadCase{"LongHeadlineCut", "q\n40\n1 h 210 db TEXT\n" + std::string(2000, 'x') + "\n0  5\nz\n", 0, "q",
                 "40", {std::string(1023, 'x')}, {"z"}},
        ReadCase{"LongNameCut", "q\n40\n0 " + kLong + "\n", 0, "q", "40", {}, {kLong.substr(0, 127)}},
        ReadCase{"HexWithPrefixAndUpperCase", "q\n40\n1 h 210 db TEXT\n  10 ten\n2 0xFF FF80  99\n", 0, "q", "40",
                 {"10 ten"}, {}},
        ReadCase{"NulAndBinaryBytes", std::string("q\0x\n4\xff\n1 h\0 210 db TEXT\n  1\0 t\n0  1\n\x01\n", 38), 0,
                 "q", "4\xff", {"1"}, {"\x01"}}),
    [](const ::testing::TestParamInfo<ReadCase>& testCase) { return testCase.param.name; });

// Reads each prefix of the example, from the empty file to the whole, and works out from the
// length alone what must be kept.
TEST_F(QuestionFileTest, TheExampleCutAtEveryLengthKeepsAWholePrefix) {
  // With single-character line ends no cut can fall between \r and \n, which keeps the arithmetic
  // below simple.
  const std::string lf = withoutCarriageReturns(kExample);
  const std::size_t entryEnd = lf.find("1532\n") + 1;  // the entry counts once its size has begun
  for (std::size_t length = 0; length <= lf.size(); ++length) {
    QuestionData question;
    const int result = readContents(lf.substr(0, length), question);
    SCOPED_TRACE("cut at " + std::to_string(length));
    // The query has 17 characters, so lengths 0 to 18 hold at most the query and its line end and
    // give -1. From 19 on the next line has begun.
    EXPECT_EQ(result, length <= lf.find('\n') + 1 ? -1 : 0);
    EXPECT_EQ(question.resultEntries.count(), length >= entryEnd ? 1u : 0u);
    std::vector<std::string> sources;
    // Searching for both names skips the database "images" in the entry. The 7 covers the name and
    // its line end, without which a name is not taken.
    if (length >= lf.find("images\npapers") + 7)
      sources.push_back("images");
    if (length == lf.size())
      sources.push_back("papers");
    EXPECT_EQ(question.selectedSources.items(), sources);
  }
}

// The low eight bits of each number count: 80 and ff80 both give 0x80, 0xff and -1 both give 0xff.
// The size keeps its sign.
TEST_F(QuestionFileTest, IdBytesAndSizesAreReadFromEitherSpelling) {
  QuestionData question;
  ASSERT_EQ(readContents("q\n40\n1 h 210 db GIF\n  10 ten\n4 80 ff80 0xff -1  -5\n", question), 0);
  ASSERT_EQ(question.resultEntries.count(), 1u);
  const ResultEntry& entry = question.resultEntries.at(0);
  ASSERT_EQ(entry.documentId->size, 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(entry.documentId->bytes, entry.documentId->bytes + 4),
            (std::vector<std::uint8_t>{0x80, 0x80, 0xff, 0xff}));
  EXPECT_EQ(entry.size, -5);
  EXPECT_EQ(entry.isText, 0);  // GIF
}

}  // namespace
}  // namespace ferret
