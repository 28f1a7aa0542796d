#pragma once
// The Question menu's commands, called by the application, and the question
// window's Save.

#include <string>

#include "question/question_data.h"
#include "session/session.h"

namespace ferret {

/// cmNewQuestion (and the first idle cycle): opens a new, empty question
/// window that asks its sources through session.
void newQuestion(Session& session);

/// cmOpenQuestion: asks for a question file and opens it in a new question
/// window that asks its sources through session.
void openQuestion(Session& session);

/// cmSaveQuestion of a question window titled title: saves question to a
/// question file.
void saveQuestion(QuestionData& question, const std::string& title);

}  // namespace ferret
