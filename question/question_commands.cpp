#include "question/question_commands.h"

#include "app/ui/closable_window.h"
#include "question/question_window.h"

namespace ferret {

void newQuestion() {
  auto* window = makeClosableWindow<TQuestionWindow>(kNewQuestionBounds, kNewQuestionTitle);
  window->show();
}

// Question files are not opened or saved from the windows yet.
void openQuestion() {}

void saveQuestion(QuestionData& question, const std::string& title) {
  (void)question;
  (void)title;
}

}  // namespace ferret
