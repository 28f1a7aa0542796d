#include "question/question_commands.h"

namespace ferret {

// The question windows are not built yet; the commands do nothing.
void newQuestion() {}

void openQuestion() {}

}  // namespace ferret
