// The lit words of a line of the Results list, by the characters it shows.
#include "question/lit_headline.h"

#include <gtest/gtest.h>

#include <string>

namespace ferret {
namespace {

/// '#' for a lit character, '.' for another.
std::string shown(std::string_view question, std::string_view line) {
  QuestionWords words(question);
  std::string marks;
  for (const bool lit : litCharacters(words, line))
    marks += lit ? '#' : '.';
  return marks;
}

TEST(LitHeadline, MarksTheCharactersOfTheQuestionsWords) {
  EXPECT_EQ(shown("otter", " 812 Otters of the river"), ".....######.............");
  EXPECT_EQ(shown("otter", "rotter"), "......");
  // UTF-8: one character per sequence, so the marks follow the screen.
  EXPECT_EQ(shown("caf\xC3\xA9", "Le caf\xC3\xA9 caf\xC3\xA9s"), "...####.#####");
  // Not UTF-8: one character per byte.
  EXPECT_EQ(shown("na\xEFve", "Na\xEFve d\xE9j\xE0"), "#####.....");
  EXPECT_EQ(shown("", "anything"), "........");
  EXPECT_EQ(shown("x", ""), "");
}

}  // namespace
}  // namespace ferret
