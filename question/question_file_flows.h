#pragma once
// What saving and opening a question do to its data, without the window.
//
// Saving writes the file under the name chosen in the dialog, with ".qst"
// added when that name has no extension, replacing an old file. Opening fills
// a new question from a file and puts its result lines in score order; after
// a failure the question keeps what was read until then.

#include <string>
#include <string_view>

#include "question/question_data.h"

namespace ferret {

/// The path a question chosen as chosen is saved to.
std::string questionSavePath(std::string_view chosen);

/// Writes question to questionSavePath(chosen); what writeQuestionFile returns.
int saveQuestionData(std::string_view chosen, const QuestionData& question);

/// Reads path into question (a new one) and rebuilds its result lines, also
/// after a failure; what readQuestionFile returns.
int openQuestionData(const char* path, QuestionData& question);

}  // namespace ferret
