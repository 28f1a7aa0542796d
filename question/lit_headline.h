#pragma once
// The question's words in a line of the Results list: which characters of
// the line, as the screen shows it (base/utf8_sequence.h: a valid UTF-8
// line one character per UTF-8 sequence, any other line one per byte), are
// the question's words as the server matched them (words/question_words.h).

#include <string_view>
#include <vector>

#include "words/question_words.h"

namespace ferret {

/// One flag per shown character of line: whether it is part of a lit word.
std::vector<bool> litCharacters(QuestionWords& words, std::string_view line);

}  // namespace ferret
