// The rule that decides which words of a fetched document are lit: the
// server's own cutting, folding and stemming.
#include "words/question_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "words/word_tokenizer.h"

namespace ferret {
namespace {

// Returns the lit words as they are spelled in text, not folded or stemmed, so the cases can tell
// which occurrence was matched. The end of a place is exclusive.
std::vector<std::string> litWords(std::string_view question, std::string_view text) {
  QuestionWords words(question);
  std::vector<std::string> lit;
  for (const WordPlace& place : words.findIn(text))
    lit.emplace_back(text.substr(place.start, place.end - place.start));
  return lit;
}

struct MatchCase {
  const char* what;
  std::string question;
  std::string text;
  std::vector<std::string> lit;  // the lit words of text, in order
};

TEST(QuestionWords, MatchesAsTheServerDoes) {
  // 75 characters without a break. Such a run must be skipped whole: if it were cut at the limit
  // or matched by its beginning, "river" would be lit twice in the case that uses it.
  const std::string longRun = "river" + std::string(70, 'x');
  // The expected lists also pin what stays unlit: "ran" is not joined to "run" by the stemmer, and
  // "CAFÉ" does not match "café" because the bytes of É are not folded while its ASCII letters
  // are.
  const MatchCase cases[] = {
      {"case is folded both ways", "Otter", "An OTTER, an otter, an Otter.", {"OTTER", "otter", "Otter"}},
      {"forms the stemmer joins", "run", "running runs run ran", {"running", "runs", "run"}},
      {"the question's own form is stemmed", "Running", "run RUNS", {"run", "RUNS"}},
      {"several words", "river otter", "Otters of the river", {"Otters", "river"}},
      {"whole words only", "run", "rerun runt prune", {}},
      {"punctuation, '_' and '-' end words", "run", "(run) run-time run_fast 'run'", {"run", "run", "run", "run"}},
      {"digits belong to words", "x11", "x11 x111 x11.", {"x11", "x11"}},
      {"UTF-8 letters stay inside words", "caf", "café cafe caf", {"caf"}},
      {"a UTF-8 word and its plural", "café", "Le café, les cafés.", {"café", "cafés"}},
      {"only ASCII letters are folded", "café", "CAFÉ Café", {"Café"}},
      {"Latin-1 bytes stay inside words", "na", "na\xEFve na", {"na"}},
      {"a Latin-1 word", "na\xEFve", "Na\xEFve, na\xEFve.", {"Na\xEFve", "na\xEFve"}},
      {"CR LF line ends", "dog", "cat\r\ndog\r\nDogs\r\n", {"dog", "Dogs"}},
      {"runs past the word limit are no words", "river", longRun + " river", {"river"}},
      {"no question, nothing lit", "", "any text", {}},
      {"a question of punctuation only", "?!", "what?!", {}},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(litWords(c.question, c.text), c.lit) << c.what;
}

TEST(QuestionWords, PlacesAreByteOffsetsFromTheBase) {
  QuestionWords words("dog");
  const std::vector<WordPlace> places = words.findIn("a dog\r\ndogs", 100);
  // The base is added to both ends: "dog" covers bytes 2 to 5 of the text and becomes 102 to 105;
  // CR and LF count as one byte each, so "dogs" starts at 107.
  EXPECT_EQ(places, (std::vector<WordPlace>{{102, 105}, {107, 111}}));
}

TEST(QuestionWords, EmptyWithoutWords) {
  EXPECT_TRUE(QuestionWords("  ,; ").empty());
  EXPECT_FALSE(QuestionWords("a").empty());
}

// forEachWordAt and splitWords have to cut a text alike, or lit places would drift from the words
// being compared. The text mixes UTF-8, a lone high byte, digits and an underscore.
TEST(WordTokenizer, WordsAndTheirPlacesAgree) {
  const std::string text =
      "Über-RIVER\r\n\xEF"
      "x 12ab_c";
  std::vector<std::string> placed;
  forEachWordAt(text, [&](const std::string& word, std::size_t start) {
    placed.push_back(word);
    // The folded word has the length of the bytes it stands for.
    std::string original = text.substr(start, word.size());
    // Folds by hand, ASCII only, so the result does not depend on the locale and bytes from 0x80
    // up stay as they are.
    for (char& c : original)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    EXPECT_EQ(original, word);
  });
  EXPECT_EQ(placed, splitWords(text));
  // "Über" keeps its capital because Ü is not ASCII, and the underscore separates "12ab" from "c".
  EXPECT_EQ(placed, (std::vector<std::string>{"Über", "river", "\xEFx", "12ab", "c"}));
}

}  // namespace
}  // namespace ferret
