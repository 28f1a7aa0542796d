// The lit words of a document: found at the start, kept right through edits,
// and the moves between them.
#include "editor/lit_words.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/text_editor.h"

namespace ferret {
namespace {

// The ranges are byte offsets, so document must be the one lit was made on, in its present state;
// the copies are the words as they stand in the text, capitals and endings included.
std::vector<std::string> litTexts(const LitWords& lit, const TextDocument& document) {
  std::vector<std::string> texts;
  for (const TextRange& match : lit.matches())
    texts.push_back(document.copy(match));
  return texts;
}

/// The matches found afresh over the whole text, for comparison.
std::vector<TextRange> foundAfresh(std::string_view question, const TextDocument& document) {
  // This search starts from nothing but the question and the whole text, so it shares no state
  // with the list LitWords keeps through edits. The copy begins at offset 0, which makes its
  // places directly comparable with document offsets.
  QuestionWords words(question);
  std::vector<TextRange> ranges;
  for (const WordPlace& place : words.findIn(document.copy(0, document.size())))
    ranges.push_back({place.start, place.end});
  return ranges;
}

// Words match across capitals and regular endings: "running" lights "runs" and "otter" lights
// "Otters", while the irregular "ran" stays dark. Matches come in text order.
TEST(LitWords, FindsTheQuestionsWordsInTheText) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("Headline: Otters\r\nThe otter runs; otters ran.\r\n"));
  const LitWords lit("otter running", editor.document());
  EXPECT_EQ(litTexts(lit, editor.document()), (std::vector<std::string>{"Otters", "otter", "runs", "otters"}));
  EXPECT_EQ(lit.count(), 4u);
}

// The test never tells lit about an edit, so each expectation holds only if the lit words follow
// the document by themselves, through typing, deleting, undo and a whole new text.
TEST(LitWords, EditsKeepTheLightingOfTheWordsAsTheyStand) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("an otter swims\nby the river\n"));
  const LitWords lit("otter river", editor.document());
  const TextDocument& document = editor.document();
  editor.setCursor(8, false);  // just after "otter"
  ASSERT_TRUE(editor.type("x"));
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"river"})) << "a broken word goes dark";
  ASSERT_TRUE(editor.deleteBackward());
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"otter", "river"})) << "and lights again";
  editor.setCursor(0, false);
  ASSERT_TRUE(editor.type("Rivers: "));
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"Rivers", "otter", "river"})) << "a typed word lights";
  // "Rivers: " is 8 bytes long, so the "otter" that stood at {3, 8} is now at {11, 16}.
  EXPECT_EQ(lit.matches()[1], (TextRange{11, 16})) << "the matches after an edit move with the text";
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"otter", "river"}));
  editor.select({3, 9});  // "otter " away: "swims" meets "an "
  ASSERT_TRUE(editor.clear());
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"river"}));
  ASSERT_TRUE(editor.setText("river otter"));
  EXPECT_EQ(litTexts(lit, document), (std::vector<std::string>{"river", "otter"})) << "a load is found anew";
}

// Comparing after each step, not just at the end, makes a failure name the first edit that left
// the kept matches different from a fresh search.
TEST(LitWords, AnyRunOfEditsEndsWhereAFreshSearchWould) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("the otter and the river otters\r\nrun running ran\r\n"));
  const char* question = "otter run";
  const LitWords lit(question, editor.document());
  std::mt19937 random(22);
  // Short pieces build and break the question's words; the space, hyphen and line end split or
  // part them. The two-byte pieces also let a random offset fall inside a character.
  const std::string pieces[] = {"o", "t", "er", "otter", " ", "\r\n", "-", "run", "s", "\xC3\xA9"};
  for (int step = 0; step < 2000; ++step) {
    const std::size_t size = editor.document().size();
    const std::size_t at = size == 0 ? 0 : random() % (size + 1);
    if (random() % 3 == 0 && size > 0) {
      // An offset at the very end has nothing behind it, so the start is drawn back by one: with
      // size 10 and at 10 the range is {9, 10}. The selection is thus never given as empty.
      const std::size_t end = std::min(size, at + 1 + random() % 6);
      editor.select({std::min(at, size - 1), end});
      ASSERT_TRUE(editor.clear());
    } else {
      editor.select({at, at});
      ASSERT_TRUE(editor.paste(pieces[random() % std::size(pieces)]));
    }
    ASSERT_EQ(std::vector<TextRange>(lit.matches().begin(), lit.matches().end()),
              foundAfresh(question, editor.document()))
        << "after step " << step << ": " << editor.document().copy(0, editor.document().size());
  }
}

TEST(LitWords, NextAndPreviousGoRoundTheText) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("a dog xx dog yy dog z"));  // dogs at 2, 9 and 16
  const LitWords lit("dog", editor.document());
  const TextRange first{2, 5}, second{9, 12}, third{16, 19};
  EXPECT_EQ(lit.next({0, 0}), first);
  EXPECT_EQ(lit.next(first), second) << "from a selected match to the one after";
  EXPECT_EQ(lit.next({10, 10}), third) << "from inside a match";
  EXPECT_EQ(lit.next(third), first) << "after the last comes the first";
  EXPECT_EQ(lit.previous(second), first);
  EXPECT_EQ(lit.previous({10, 10}), second) << "from inside a match to its start";
  EXPECT_EQ(lit.previous(first), third) << "before the first comes the last";
  EXPECT_EQ(lit.previous({0, 0}), third);
  // The result is an index into the matches, and a match ending exactly at the offset is passed
  // over: 5 is the end of the first, so the answer is 1. With no match left it equals count(),
  // here 3.
  EXPECT_EQ(lit.firstEndingAfter(0), 0u);
  EXPECT_EQ(lit.firstEndingAfter(5), 1u);
  EXPECT_EQ(lit.firstEndingAfter(11), 1u);
  EXPECT_EQ(lit.firstEndingAfter(19), 3u);
}

// Each byte becomes '#' or '.', and '|' closes a line. In "hot dog, dogs" the four bytes of "hot "
// and the two of ", " stay dark. Line ends are not walked, as lineEnd stops before them.
TEST(LitWords, AWalkAlongALineTellsEachLitByte) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("dog\nhot dog, dogs\ncat"));
  const LitWords lit("dog", editor.document());
  const TextDocument& document = editor.document();
  std::string shown;
  for (std::size_t line = 0; line < document.lineCount(); ++line) {
    LitWalk walk(&lit, document.lineStart(line));  // a walk per line, as the screen is drawn
    for (std::size_t at = document.lineStart(line); at < document.lineEnd(line); ++at)
      shown += walk.litAt(at) ? '#' : '.';
    shown += '|';
  }
  EXPECT_EQ(shown, "###|....###..####|...|");
  // A walk without lit words is allowed and tells every byte dark, so a caller needs no case of
  // its own for it.
  LitWalk none(nullptr, 0);
  EXPECT_FALSE(none.litAt(0));
}

// Two LitWords can follow one document for a while. Destroying the older must end only its own
// following, or the later edit would not reach second and its count would stay 1.
TEST(LitWords, LitWordsMadeAnewFollowTheText) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("dog"));
  auto first = std::make_unique<LitWords>("dog", editor.document());
  const auto second = std::make_unique<LitWords>("dog", editor.document());
  first.reset();  // the first goes after the second took its place
  editor.setCursor(3, false);
  ASSERT_TRUE(editor.type(" dog"));
  EXPECT_EQ(second->count(), 2u);
}

TEST(LitWords, NothingToLight) {
  TextEditor editor;
  ASSERT_TRUE(editor.setText("a text without the word"));
  const LitWords lit("zebra", editor.document());
  EXPECT_EQ(lit.count(), 0u);
  // Going round the text needs at least one match; with none, both moves give nullopt instead of a
  // range.
  EXPECT_EQ(lit.next({0, 0}), std::nullopt);
  EXPECT_EQ(lit.previous({0, 0}), std::nullopt);
  const LitWords none("", editor.document());
  EXPECT_EQ(none.count(), 0u);
}

}  // namespace
}  // namespace ferret
