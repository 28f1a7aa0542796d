// Finding with the options, replacing with the prompt, replace all, and the
// outcomes that tell the window what to report.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/search_replace.h"

namespace ferret {
namespace {

// Joins the document's text into one string, so that comparisons do not depend on where the gap
// lies.
std::string textOf(const TextEditor& editor) { return editor.document().all().joined(); }

// The options are given as {caseSensitive, wholeWords}, and {} leaves both off. Offsets count
// bytes, and a match may begin at the offset searched from but not before it.
TEST(TextSearch, OptionsDecideWhatMatches) {
  struct Case {
    const char* name;
    std::string text;
    std::string pattern;
    SearchOptions options;
    std::size_t from;
    long expected;  // start of the match, -1 for none
  };
  // In "THE CATALOG CAT" the plain search stops at 4, inside CATALOG, and the whole-word search
  // goes on to 12. The literal "\xe9" "art" is split because 'a' is a hex digit and would be read
  // into the escape. Strings holding a NUL are built with their length, or they would end at it.
  const Case cases[] = {
      {"any case by default", "x Word", "word", {}, 0, 2},
      {"case sensitive refuses", "x Word", "word", {true, false}, 0, -1},
      {"capitals in the text", "THE CATALOG CAT", "cAt", {}, 0, 4},
      {"capitals, whole words", "THE CATALOG CAT", "cat", {false, true}, 0, 12},
      {"long pattern in any case", "a needle In a HAYSTACK, a Needle in a Haystack", "needle in a haystack", {}, 3, 26},
      {"case sensitive finds", "Word word", "word", {true, false}, 0, 5},
      {"from the offset on", "ab ab", "ab", {}, 1, 3},
      {"a match at the offset counts", "ab ab", "ab", {}, 3, 3},
      {"whole words skip inner matches", "cart art", "art", {false, true}, 0, 5},
      {"underscore is part of a word", "a_art art_ art", "art", {false, true}, 0, 11},
      {"high bytes are part of a word", "\xe9" "art art", "art", {false, true}, 0, 5},
      {"whole word at text edges", "art", "art", {false, true}, 0, 0},
      {"only 8-bit bytes themselves", "\xc9t\xe9", "\xc9T\xc9", {}, 0, -1},
      {"empty pattern finds nothing", "abc", "", {}, 0, -1},
      {"NUL bytes match", std::string("a\0b", 3), std::string("\0b", 2), {}, 0, 1},
  };
  for (const Case& c : cases) {
    TextDocument document;
    ASSERT_TRUE(document.assign(c.text));
    const auto found = findForward(document, c.from, c.pattern, c.options);
    EXPECT_EQ(found ? static_cast<long>(found->start) : -1L, c.expected) << c.name;
    if (found) {
      // Folding case never changes a length, so a match is as long as its pattern in bytes.
      EXPECT_EQ(found->size(), c.pattern.size()) << c.name;
    }
  }
}

TEST(TextSearch, FindsMatchesAcrossTheGapAtEveryPosition) {
  // The gap sits where the last edit was; put it inside, before and after the match.
  const std::string text = "..........needle..........";
  // The bound is inclusive, so that the gap is also tried behind the last byte.
  for (std::size_t gap = 0; gap <= text.size(); ++gap) {
    TextDocument document;
    ASSERT_TRUE(document.assign(text));
    // Inserting a byte and erasing it again leaves the text as it was but moves the gap to this
    // offset.
    ASSERT_TRUE(document.insert(gap, "#"));
    document.erase({gap, gap + 1});
    for (bool caseSensitive : {true, false}) {
      // The capital pattern is used only when case is ignored, so both ways of comparing bytes
      // have to read across the gap. Whole words is on as well; the dots around "needle" are not
      // word bytes, so the match still counts.
      const auto found = findForward(document, 0, caseSensitive ? "needle" : "NEEDLE", {caseSensitive, true});
      ASSERT_TRUE(found) << "gap at " << gap;
      EXPECT_EQ(found->start, 10u) << "gap at " << gap;
    }
  }
}

// The plain definition: the first start at or after from where the bytes
// match (ASCII letters of either case unless caseSensitive) and, for whole
// words, no word byte touches either end.
long naiveFind(const std::string& text, std::size_t from, const std::string& pattern, SearchOptions options) {
  // Only A to Z are folded. A byte such as 0xE9 matches nothing but itself, whatever the options.
  const auto fold = [&](char c) {
    return !options.caseSensitive && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  // An empty pattern ends the loop before its first round and gives -1. Adding the pattern's size
  // to at, rather than subtracting it from the text's size, keeps the unsigned sum right when the
  // pattern is the longer one.
  for (std::size_t at = from; !pattern.empty() && at + pattern.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; same && i < pattern.size(); ++i)
      same = fold(text[at + i]) == fold(pattern[i]);
    // The edges of the text count as no word byte. In "cart art" the "art" at 1 is refused for the
    // 'c' before it, and the one at 5 is taken, with a space before it and the end after it.
    const bool before = at > 0 && TextDocument::isWordByte(text[at - 1]);
    const bool after = at + pattern.size() < text.size() && TextDocument::isWordByte(text[at + pattern.size()]);
    if (same && (!options.wholeWords || (!before && !after)))
      return static_cast<long>(at);
  }
  return -1;
}

TEST(TextSearch, AgreesWithThePlainDefinitionOnRandomTexts) {
  std::mt19937 random(2024);
  // So few different bytes make short patterns match often, while both cases, an underscore, a
  // line end and a high byte still bring the options into play. The length used below leaves out
  // the closing NUL.
  static const char kAlphabet[] = "abAB \n_\xe9";
  const auto randomText = [&](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
      text.push_back(kAlphabet[random() % (sizeof kAlphabet - 1)]);
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::string text = randomText(random() % 40);
    const std::string pattern = randomText(1 + random() % 4);
    TextDocument document;
    ASSERT_TRUE(document.assign(text));
    const std::size_t gap = random() % (text.size() + 1);  // leave the gap somewhere
    ASSERT_TRUE(document.insert(gap, "#"));
    document.erase({gap, gap + 1});
    // Values in braces are evaluated from left to right, so the fixed seed gives the same options
    // in each run.
    const SearchOptions options{random() % 2 == 0, random() % 2 == 0};
    const std::size_t from = random() % (text.size() + 1);
    const auto found = findForward(document, from, pattern, options);
    ASSERT_EQ(found ? static_cast<long>(found->start) : -1L, naiveFind(text, from, pattern, options))
        << "round " << round << ": [" << pattern << "] in [" << text << "] from " << from << " gap " << gap;
  }
}

// Runs searches on an editor with "cat" and "dog" as the default texts. The prompt is replaced by
// a list of answers, and asked_ keeps the start of the selection at each question.
class SearchRunTest : public ::testing::Test {
 protected:
  // A failed ASSERT returns only from this helper, so the test that called it still goes on.
  void load(const std::string& text) { ASSERT_TRUE(editor.setText(text)); }
  // When the answers run out the prompt answers kCancel, which ends a run that asks more often
  // than planned. asked_ is not emptied between runs, so the answers of a second run in the same
  // test would be counted from the questions already asked.
  SearchOutcome run(std::uint16_t flags, std::vector<ReplaceAnswer> answers = {}) {
    state.flags = flags;
    return runSearch(editor, state, [this, answers = std::move(answers)](TextEditor& asked) {
      asked_.push_back(asked.selection().start);
      return asked_.size() <= answers.size() ? answers[asked_.size() - 1] : ReplaceAnswer::kCancel;
    });
  }
  TextEditor editor;
  SearchState state{"cat", "dog", 0};
  std::vector<std::size_t> asked_;
};

TEST_F(SearchRunTest, FindSelectsEachOccurrenceThenReportsNotFound) {
  load("cat, Cat and CAT");
  EXPECT_EQ(run(0), SearchOutcome::kFound);
  EXPECT_EQ(editor.selection(), (TextRange{0, 3}));
  EXPECT_EQ(run(0), SearchOutcome::kFound) << "search again starts at the cursor";
  EXPECT_EQ(editor.selection(), (TextRange{5, 8}));
  // The search goes on from 8, behind "Cat". Only "CAT" at 13 is left and its case differs; the
  // "cat" at 0 is not found because a search does not wrap round.
  EXPECT_EQ(run(kSearchCaseSensitive), SearchOutcome::kNotFound);
  EXPECT_EQ(editor.selection(), (TextRange{5, 8})) << "a failed search leaves the selection";
  EXPECT_EQ(textOf(editor), "cat, Cat and CAT");
}

TEST_F(SearchRunTest, ReplaceAllWithoutPromptReplacesFromTheCursorAndSaysNothing) {
  load("cat cat cat cat");
  // Offset 4 is the start of the second "cat", so the first lies before the cursor and stays.
  editor.setCursor(4, false);
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll), SearchOutcome::kFinished);
  EXPECT_EQ(textOf(editor), "cat dog dog dog");
  EXPECT_TRUE(asked_.empty());
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(textOf(editor), "cat cat cat cat") << "the whole run is one undo step";
  EXPECT_FALSE(editor.canUndo());
}

// "concatenate" holds "cat" itself. The run must go on behind the inserted text, or it would find
// its own replacement again and never end.
TEST_F(SearchRunTest, ReplacementContainingThePatternIsNotSearchedAgain) {
  load("cat cat");
  state.replaceText = "concatenate";
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll), SearchOutcome::kFinished);
  EXPECT_EQ(textOf(editor), "concatenate concatenate");
}

TEST_F(SearchRunTest, PromptAnswersReplaceSkipAndStop) {
  load("cat cat cat cat");
  const auto flags = kSearchDoReplace | kSearchReplaceAll | kSearchPromptOnReplace;
  // The skipped occurrence at 4 stays, and the cancel at 12 leaves the last one. Both texts are
  // three bytes long, so the later offsets do not shift. A run ended by cancel still counts as
  // finished.
  EXPECT_EQ(run(flags, {ReplaceAnswer::kYes, ReplaceAnswer::kNo, ReplaceAnswer::kYes, ReplaceAnswer::kCancel}),
            SearchOutcome::kFinished);
  EXPECT_EQ(textOf(editor), "dog cat dog cat");
  EXPECT_EQ(asked_, (std::vector<std::size_t>{0, 4, 8, 12})) << "asked with each occurrence selected";
}

// A missing text is reported for a single replace but not for replace all. The prompt is not asked
// when there is no match to select.
TEST_F(SearchRunTest, SingleReplaceStopsAfterOneAndReportsAMissingText) {
  load("a cat, a cat");
  EXPECT_EQ(run(kSearchDoReplace), SearchOutcome::kFound);
  EXPECT_EQ(textOf(editor), "a dog, a cat");
  EXPECT_EQ(editor.cursor(), 5u) << "the cursor follows the replacement";
  state.findText = "cow";
  EXPECT_EQ(run(kSearchDoReplace | kSearchPromptOnReplace), SearchOutcome::kNotFound);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll), SearchOutcome::kFinished)
      << "a replace-all run that finds nothing reports nothing";
}

// The replacement goes in as written: "Cat" and "CAT" both become "dog", not "Dog" or "DOG".
// "scat" stays because the 's' touches the match.
TEST_F(SearchRunTest, ReplacementsFollowWholeWordsAndCase) {
  load("cat Cat scat CAT");
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll | kSearchWholeWords), SearchOutcome::kFinished);
  EXPECT_EQ(textOf(editor), "dog dog scat dog");
  load("cat Cat");
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll | kSearchCaseSensitive), SearchOutcome::kFinished);
  EXPECT_EQ(textOf(editor), "dog Cat");
}

// A match is a run of bytes and may begin or end inside a character or between CR and LF. Only
// those bytes may go: replacing "\ntwo" in "one\r\ntwo" has to leave the CR. An edit widened to
// whole characters would take it too.
TEST_F(SearchRunTest, ReplaceTouchesExactlyTheMatchedBytes) {
  struct Case {
    const char* name;
    std::string text, find, replace;
    std::uint16_t flags;
    std::string expected;
  };
  const std::uint16_t one = kSearchDoReplace;
  const std::uint16_t all = kSearchDoReplace | kSearchReplaceAll;
  const Case cases[] = {
      {"match starts inside a UTF-8 character", "\xC3\xA9" "b", "\xA9" "b", "X", one, "\xC3" "X"},
      {"match starts between CR and LF", "one\r\ntwo", "\ntwo", "X", one, "one\rX"},
      {"match ends between CR and LF", "one\r\ntwo", "e\r", "E", one, "onE\ntwo"},
      {"match ends inside a UTF-8 character", "a\xC3\xA9z", "a\xC3", "", one, "\xA9z"},
      {"whole characters as before", "caf\xC3\xA9 caf\xC3\xA9", "\xC3\xA9", "e", all, "cafe cafe"},
  };
  for (const Case& c : cases) {
    load(c.text);
    state = {c.find, c.replace, 0};
    // The outcome is not compared, because single replace and replace all report different ones;
    // only the text and the cursor count here.
    run(c.flags);
    EXPECT_EQ(textOf(editor), c.expected) << c.name;
    // Replacing part of a character can join or split bytes around the cursor, which must still
    // rest where a character starts.
    const std::size_t cursor = editor.cursor();
    EXPECT_EQ(editor.document().characterStart(cursor), cursor) << c.name << ": cursor inside a character";
  }
}

// These runs end only if the search moves forward after each replacement. Replacing 0xC3 by itself
// leaves the text unchanged, so the same match would come up for ever. In "aab" the replacement
// forms a new "ab" that starts before the place reached, and it is left alone.
TEST_F(SearchRunTest, ReplaceAllEndsWhereMatchesCutThroughCharacters) {
  struct Case {
    const char* name;
    std::string text, find, replace, expected;
  };
  const Case cases[] = {
      {"CR of every CR LF removed", "a\r\nb\r\nc\r\n", "\r", "", "a\nb\nc\n"},
      {"LF of every CR LF replaced", "a\r\nb\r\n", "\n", "|", "a\r|b\r|"},
      {"continuation bytes removed", "\xC3\xA9\xC3\xA9", "\xA9", "", "\xC3\xC3"},
      {"lead bytes replaced by a lead byte", "\xC3\xA9\xC3\xA9", "\xC3", "\xC3", "\xC3\xA9\xC3\xA9"},
      {"replacement rebuilds the pattern", "aab", "ab", "b", "ab"},
  };
  for (const Case& c : cases) {
    load(c.text);
    state = {c.find, c.replace, 0};
    EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll), SearchOutcome::kFinished) << c.name;
    EXPECT_EQ(textOf(editor), c.expected) << c.name;
  }
}

// The match is the CR alone, {1, 2}, but the selection grows to {1, 3}. The next search must start
// behind the match and find the CR at 4, not the one at 1 again.
TEST_F(SearchRunTest, FindAgainMovesPastAMatchThatEndsInsideACharacter) {
  load("a\r\nb\r\n");
  state.findText = "\r";
  ASSERT_EQ(run(0), SearchOutcome::kFound);
  EXPECT_EQ(editor.selection(), (TextRange{1, 3})) << "the whole line end is shown selected";
  ASSERT_EQ(run(0), SearchOutcome::kFound);
  EXPECT_EQ(editor.selection(), (TextRange{4, 6})) << "search again finds the next one";
  EXPECT_EQ(run(0), SearchOutcome::kNotFound);
}

TEST_F(SearchRunTest, ReplaceAllOfALargeTextFinishes) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "line\r\n";
  load(text);
  state = {"\r", "", 0};
  EXPECT_EQ(run(kSearchDoReplace | kSearchReplaceAll), SearchOutcome::kFinished);
  // Each line of 6 bytes loses its CR, which leaves 5. The 20000 line feeds make 20001 lines, as
  // the empty one after the last is counted.
  EXPECT_EQ(editor.document().size(), 20000u * 5);
  EXPECT_EQ(editor.document().lineCount(), 20001u);
}

}  // namespace
}  // namespace ferret
