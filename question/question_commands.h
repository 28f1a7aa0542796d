#pragma once
// The Question menu's commands, called by the application.

namespace ferret {

/// cmNewQuestion (and the first idle cycle): opens a new, empty question window.
void newQuestion();

/// cmOpenQuestion: asks for a question file and opens it in a new question window.
void openQuestion();

}  // namespace ferret
