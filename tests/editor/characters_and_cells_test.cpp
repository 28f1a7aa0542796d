// Line ends, character and word boundaries, and the cell layout of a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/line_cells.h"
#include "editor/text_document.h"

namespace ferret {
namespace {

// Only the first line feed counts, together with a CR directly before it. A lone CR does not
// decide anything, so "lone\rcr\n" is LF text, and a text without a line end falls back to LF.
TEST(LineEnds, TheFirstLineEndDecidesTheConvention) {
  struct Case {
    std::string text;
    LineEnding ending;
  };
  const Case cases[] = {
      {"", LineEnding::kLf},
      {"one line", LineEnding::kLf},
      {"a\nb\r\n", LineEnding::kLf},
      {"a\r\nb\n", LineEnding::kCrLf},
      {"\r\n", LineEnding::kCrLf},
      {"lone\rcr\n", LineEnding::kLf},
  };
  for (const Case& c : cases) {
    TextDocument document;
    ASSERT_TRUE(document.assign(c.text));
    EXPECT_EQ(document.lineEnding(), c.ending) << c.text;
  }
}

TEST(LineEnds, LinesExcludeTheirEndAndAddedEndsFollowTheText) {
  TextDocument document;
  ASSERT_TRUE(document.assign("ab\r\ncd\nlast"));
  EXPECT_EQ(document.lineText(0), "ab");
  // The end of a line is the offset of its CR, not of the LF after it.
  EXPECT_EQ(document.lineEnd(0), 2u);
  EXPECT_EQ(document.lineText(1), "cd");
  EXPECT_EQ(document.lineText(2), "last");
  // LF, CR LF and a lone CR each become one line end of the document's kind. CR LF must not be
  // counted as two, or the added text would gain an empty line.
  EXPECT_EQ(document.withOwnLineEnds("x\ny\r\nz\rw"), "x\r\ny\r\nz\r\nw");
  document.setLineEnding(LineEnding::kLf);
  EXPECT_EQ(document.withOwnLineEnds("x\r\ny\rz"), "x\ny\nz");
}

// Every character boundary of the text, walking forwards.
std::vector<std::size_t> boundariesForward(const TextDocument& document) {
  // The list starts with 0 and ends with the text's size, so an empty text gives just {0}. The
  // loop ends only because nextCharacter moves on from every offset before the end.
  std::vector<std::size_t> stops{0};
  while (stops.back() < document.size())
    stops.push_back(document.nextCharacter(stops.back()));
  return stops;
}

TEST(Characters, BoundariesByLine) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> stops;
  };
  // In the fifth case the first line is valid, so its two-byte letter is one step, from 0 to 2.
  // The FF on the second line makes the same letter there two steps, 3 to 4 and 4 to 5.
  const Case cases[] = {
      {"CR LF is one character", "a\r\nb", {0, 1, 3, 4}},
      {"lone CR is a character", "a\rb", {0, 1, 2, 3}},
      {"UTF-8 line moves by sequence", "\xc3\xa9x\xe2\x82\xac", {0, 2, 3, 6}},
      {"a stray byte makes the line bytes", "\xc3\xa9\xff", {0, 1, 2, 3}},
      {"each line decides for itself", "\xc3\xa9\n\xc3\xa9\xff", {0, 2, 3, 4, 5, 6}},
      {"NUL is a character", std::string("a\0b", 3), {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    TextDocument document;
    ASSERT_TRUE(document.assign(c.text));
    EXPECT_EQ(boundariesForward(document), c.stops) << c.name;
    // Walking back from the end must meet the same stops. Inserting at the front keeps them in
    // ascending order, so both walks compare with one list.
    std::vector<std::size_t> backward{document.size()};
    while (backward.front() > 0)
      backward.insert(backward.begin(), document.previousCharacter(backward.front()));
    EXPECT_EQ(backward, c.stops) << c.name;
  }
}

TEST(Characters, AnEditCanChangeHowTheWholeLineIsRead) {
  TextDocument document;
  ASSERT_TRUE(document.assign("\xc3\xa9x\nnext"));
  EXPECT_EQ(document.nextCharacter(0), 2u);
  // The two-byte letter and the x fill offsets 0 to 2, so offset 3 is just before the line feed.
  ASSERT_TRUE(document.insert(3, "\xff"));  // a stray byte at the end of the line
  EXPECT_FALSE(document.lineIsUtf8(0));
  EXPECT_EQ(document.nextCharacter(0), 1u) << "the line is now read byte by byte";
  // Taking the stray byte out again must bring the UTF-8 reading back, so the answer may not stick
  // to the line.
  document.erase({3, 4});
  EXPECT_EQ(document.nextCharacter(0), 2u);
  EXPECT_TRUE(document.lineIsUtf8(1));
}

TEST(Characters, OffsetsInsideACharacterMoveToItsStart) {
  TextDocument document;
  // The x is at 0, the three-byte character at 1 to 3, CR at 4, LF at 5 and y at 6.
  ASSERT_TRUE(document.assign("x\xe2\x82\xac\r\ny"));
  EXPECT_EQ(document.characterStart(2), 1u);
  EXPECT_EQ(document.characterStart(3), 1u);
  EXPECT_EQ(document.characterStart(5), 4u) << "between CR and LF";
  EXPECT_EQ(document.characterStart(6), 6u);
}

TEST(Characters, WordsSkipPunctuationAndLineEnds) {
  TextDocument document;
  ASSERT_TRUE(document.assign("one, two_2\n  caf\xc3\xa9 -x"));
  std::vector<std::size_t> forward{0};
  while (forward.back() < document.size())
    forward.push_back(document.nextWord(forward.back()));
  // The stops are the starts of "one", "two_2", "café" and "x", then the end at 21. Underscore,
  // digit and the bytes of é belong to a word; the hyphen at 19 is skipped.
  EXPECT_EQ(forward, (std::vector<std::size_t>{0, 5, 13, 20, document.size()}));
  std::vector<std::size_t> backward{document.size()};
  while (backward.front() > 0)
    backward.insert(backward.begin(), document.previousWord(backward.front()));
  EXPECT_EQ(backward, (std::vector<std::size_t>{0, 5, 13, 20, document.size()}));
}

TEST(LineCells, TabsWideCharactersAndBytes) {
  struct Case {
    const char* name;
    std::string line;
    // In "ab\tc\t" the first tab fills cells 2 to 7, so c is at 8; the second starts at 9 and runs
    // to 16, the width.
    std::vector<std::size_t> cells;  // first cell of each character, then the width
  };
  const Case cases[] = {
      {"tab to the next multiple of 8", "ab\tc\t", {0, 1, 2, 8, 9, 16}},
      {"tab on a stop takes 8", "\t\t", {0, 8, 16}},
      {"CJK takes two cells", "a\xe4\xb8\xad" "b", {0, 1, 3, 4}},
      {"fullwidth form", "\xef\xbc\xa1x", {0, 2, 3}},
      {"accented letter takes one", "\xc3\xa9\t", {0, 1, 8}},
      {"not UTF-8: one cell a byte", "\xe4\xb8\xad\xff", {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> cells;
    CellWalker walker(c.line);
    for (; !walker.done(); walker.advance())
      cells.push_back(walker.current().cell);
    // Once the walk is done, the walker's cell is the width of the whole line, the last number of
    // each case.
    cells.push_back(walker.cell());
    EXPECT_EQ(cells, c.cells) << c.name;
    EXPECT_EQ(lineCells(c.line), c.cells.back()) << c.name;
  }
}

TEST(LineCells, CellsAndOffsetsNeverSplitACharacter) {
  // The offsets are a at 0, the wide character at 1 to 3, the tab at 4, b at 5 and the end at 6. A
  // cell or offset inside a character gives that character's start, and a cell past the width
  // gives the end of the line.
  const std::string line = "a\xe4\xb8\xad\tb";  // a, wide (cells 1-2), tab (3-7), b (8)
  EXPECT_EQ(cellOf(line, 0), 0u);
  EXPECT_EQ(cellOf(line, 1), 1u);
  EXPECT_EQ(cellOf(line, 2), 1u) << "inside the wide character";
  EXPECT_EQ(cellOf(line, 4), 3u);
  EXPECT_EQ(cellOf(line, 5), 8u);
  EXPECT_EQ(cellOf(line, 6), 9u);
  EXPECT_EQ(offsetAt(line, 2), 1u) << "second cell of the wide character";
  EXPECT_EQ(offsetAt(line, 3), 4u);
  EXPECT_EQ(offsetAt(line, 6), 4u) << "inside the tab";
  EXPECT_EQ(offsetAt(line, 8), 5u);
  EXPECT_EQ(offsetAt(line, 40), line.size());
}

// Takes the walker as the reference and asks cellOf for every byte offset, including those inside
// characters, which share the first cell of their character.
TEST(LineCells, CellOfAgreesWithTheWalkerAtEveryOffset) {
  const std::string lines[] = {
      "a\tb\xe4\xb8\xad\t\xc3\xa9x\t",          // UTF-8 with tabs and a wide character
      "\xe4\xb8\xad\xff\t\xc3\xa9",                  // not UTF-8: bytes
      std::string("\x01\0\x7f\t\t", 5) + "1234567\t",  // control bytes and tabs on stops
      "\xf0\x9f\x98\x80\xef\xbc\xa1 plain ascii run of text",
  };
  for (const std::string& line : lines) {
    // One entry more than there are bytes, because the end of the line is a valid offset too.
    std::vector<std::size_t> cellAt(line.size() + 1);
    CellWalker walker(line);
    for (; !walker.done(); walker.advance())
      for (std::size_t k = 0; k < walker.current().length; ++k)
        cellAt[walker.current().offset + k] = walker.current().cell;
    cellAt[line.size()] = walker.cell();
    for (std::size_t offset = 0; offset <= line.size(); ++offset)
      EXPECT_EQ(cellOf(line, offset), cellAt[offset]) << "offset " << offset << " of " << line;
  }
}

}  // namespace
}  // namespace ferret
