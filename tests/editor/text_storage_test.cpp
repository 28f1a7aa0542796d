// The gap buffer and the line index against a plain string model, through
// long runs of edits at scattered places.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/gap_buffer.h"
#include "editor/line_index.h"
#include "editor/text_document.h"

namespace ferret {
namespace {

// A std::string receives the same edits as a TextDocument, and this function finds its line starts
// by a full scan, as a slow but simple reference for the document's index. The random test
// compares the two at intervals and at the end, then checks a document loaded from the final text
// in one step. The remaining tests drive GapBuffer and LineIndex directly with small fixed texts.
std::vector<std::size_t> modelLineStarts(const std::string& text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n')
      starts.push_back(i + 1);
  return starts;
}

void expectSameLines(const TextDocument& document, const std::string& model) {
  const std::vector<std::size_t> starts = modelLineStarts(model);
  ASSERT_EQ(document.lineCount(), starts.size());
  for (std::size_t line = 0; line < starts.size(); ++line)
    ASSERT_EQ(document.lineStart(line), starts[line]) << "line " << line;
  // The step depends on the offset, giving 0, 1, 3, 7, 8, 10, 14 and so on, which samples long
  // texts without testing every offset.
  for (std::size_t offset = 0; offset <= model.size(); offset += 1 + offset % 7) {
    const auto line = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    ASSERT_EQ(document.lineOf(offset), line) << "offset " << offset;
  }
}

std::string randomBytes(std::mt19937& random, std::size_t length) {
  static const char kAlphabet[] = "ab\n\r\0\xe9\xff x\n";
  std::string bytes;
  // The size less one drops only the closing nul; the nul inside the alphabet stays in the draw.
  for (std::size_t i = 0; i < length; ++i)
    bytes.push_back(kAlphabet[random() % (sizeof kAlphabet - 1)]);
  return bytes;
}

TEST(TextStorage, ScatteredEditsKeepBytesAndLinesLikeAString) {
  // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
  std::mt19937 random(12345);
  TextDocument document;
  std::string model = "first line\nsecond\n\nfourth";
  ASSERT_TRUE(document.assign(model));
  for (int round = 0; round < 3000; ++round) {
    // The position may equal the size, so edits at the very end are covered.
    const std::size_t at = model.empty() ? 0 : random() % (model.size() + 1);
    if (random() % 3 != 0) {
      // Sometimes a long insert, so the buffer has to grow.
      const std::string bytes = randomBytes(random, round % 97 == 0 ? 5000 : 1 + random() % 6);
      ASSERT_TRUE(document.insert(at, bytes));
      model.insert(at, bytes);
    } else {
      const std::size_t count = random() % 9;
      // The document takes an end offset and the model a count; the model clamps an overlong count
      // itself, so the end is clamped here to match.
      document.erase({at, std::min(model.size(), at + count)});
      model.erase(at, count);
    }
    if (round % 100 == 0) {
      ASSERT_EQ(document.all().joined(), model) << "round " << round;
      expectSameLines(document, model);
    }
  }
  EXPECT_EQ(document.all().joined(), model);
  expectSameLines(document, model);
  TextDocument reloaded;  // the index built in one go agrees too
  ASSERT_TRUE(reloaded.assign(model));
  expectSameLines(reloaded, model);
}

TEST(TextStorage, PiecesAndContiguousViewsCoverTheGap) {
  GapBuffer buffer;
  ASSERT_TRUE(buffer.assign("0123456789"));
  ASSERT_TRUE(buffer.insert(5, "ab"));  // the gap now sits after "01234ab"
  EXPECT_EQ(buffer.copy(0, 100), "01234ab56789");
  // Six bytes from offset 3 are "34ab" before the gap and "56" after it.
  const TextPieces around = buffer.pieces(3, 6);
  EXPECT_FALSE(around.second.empty()) << "the range should straddle the gap";
  EXPECT_EQ(around.joined(), "34ab56");
  EXPECT_EQ(buffer.contiguous(3, 6), "34ab56");
  EXPECT_EQ(buffer.copy(0, 100), "01234ab56789");
  // A start beyond the 12 bytes held gives an empty result.
  EXPECT_EQ(buffer.pieces(20, 5).size(), 0u);
  buffer.erase(2, 100);
  EXPECT_EQ(buffer.copy(0, 100), "01");
}

TEST(TextStorage, LineIndexOfEdgeTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;
  };
  const Case cases[] = {
      {"empty", "", 1},
      {"no line end", "abc", 1},
      {"trailing line feed", "abc\n", 2},
      {"only line feeds", "\n\n\n", 4},
      {"CR LF", "a\r\nb\r\n", 3},
      {"lone CR is no line end", "a\rb", 1},
  };
  for (const Case& c : cases) {
    LineIndex index;
    index.reset(c.text);
    EXPECT_EQ(index.lineCount(), c.lines) << c.name;
    EXPECT_EQ(index.lineOf(c.text.size()), c.lines - 1) << c.name;
  }
}

}  // namespace
}  // namespace ferret
