/*
 * Stores the message before showing it, so both sides agree.
 */
#include "question/question_view.h"

namespace ferret {

void setMessage(QuestionData& data, QuestionView& view, const std::string& text) {
  data.message = text;
  view.showMessage(data.message);
}

}  // namespace ferret
