#include "question/ui/question_commands.h"

#include "desktop/history_list.h"
#include "question/question_file_flows.h"
#include "question/ui/question_window.h"
#include "ui/closable_window.h"
#include "ui/confirm_box.h"
#include "ui/file_dialog.h"

namespace ferret {
namespace {

/// Bounds of a window opened from a question file.
constexpr TileRect kOpenedQuestionBounds{3, 1, 74, 22};
constexpr const char* kQuestionWildcard = "*.qst";
constexpr const char* kNameLabel = "~N~ame";

}  // namespace

void newQuestion(Session& session) {
  auto* window = makeClosableWindow<TQuestionWindow>(kNewQuestionBounds, kNewQuestionTitle, session);
  window->show();
}

void openQuestion(Session& session) {
  std::string path = kQuestionWildcard;
  if (runFileDialog(kQuestionWildcard, "Open Question", kNameLabel, FileDialogButton::kOpen, kFileDialogHistory,
                    path, hcOpenQuestion) == cmCancel)
    return;
  auto* window = makeClosableWindow<TQuestionWindow>(kOpenedQuestionBounds, path, session);
  // After a failure the window shows what could be read (nothing, when the
  // file could not be opened); the failure has been shown.
  (void)openQuestionData(path.c_str(), window->data());
  window->showData();
  window->show();
  // An error box in between gave the focus back to the window in front before.
  finalcut::FWindow::raiseWindow(window);
  window->activateDialog();
  window->redraw();
}

void saveQuestion(QuestionData& question, const std::string& title) {
  (void)title;  // the window keeps its title, whatever the file is called
  std::string name = kQuestionWildcard;
  const auto check = [](const std::string& chosen) { return confirmReplacing(questionSavePath(chosen)); };
  if (runFileDialog(kQuestionWildcard, "Save Question", kNameLabel, FileDialogButton::kOk, kFileDialogHistory,
                    name, hcSaveQuestion, check) == cmCancel)
    return;
  // The dialog's history holds the name as typed; the file's own name goes in front of it.
  const std::string path = questionSavePath(name);
  recordHistory(kFileDialogHistory, path);
  (void)saveQuestionData(path, question);  // a failure has been shown
}

}  // namespace ferret
