/*
 * Saves a question under a path completed with the default extension, and loads one with its
 * result lines brought in step with the entries read.
 */
#include "question/question_file_flows.h"

#include "base/file_names.h"
#include "question/question_file.h"

namespace ferret {
namespace {

constexpr std::string_view kQuestionExtension = ".qst";

}  // namespace

std::string questionSavePath(std::string_view chosen) {
  return withDefaultExtension(chosen, kQuestionExtension);
}

int saveQuestionData(std::string_view chosen, const QuestionData& question) {
  return writeQuestionFile(questionSavePath(chosen).c_str(), question);
}

int openQuestionData(const char* path, QuestionData& question) {
  const int result = readQuestionFile(path, question);
  // The reader fills only the entries; the lines shown for them are made here.
  question.rebuildResultLines();
  return result;
}

}  // namespace ferret
