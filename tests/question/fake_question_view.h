#pragma once
// A QuestionView that records what it is asked to show, in order, as lines
// such as "message: Searching database db ...", "refresh: results",
// "count: 3 Documents", "error: ...", "info: ...", "ask save", "open: PATH".
// A hook may look at the world at the moment a message is drawn.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "question/question_view.h"

namespace ferret::testing {

class FakeQuestionView : public QuestionView {
 public:
  void showMessage(const std::string& text) override;
  void refreshList(QuestionList list) override;
  void showDocumentCount(const std::string& text) override;
  void showError(const std::string& text) override { events.push_back("error: " + text); }
  void showInformation(const std::string& text) override { events.push_back("info: " + text); }
  std::optional<std::string> askSaveFileName() override;
  void openDocumentWindow(const std::string& path, const std::string& question) override;
  ProgressDisplay* statusDialog() override { return progress; }
  bool runStopRequested() override {
    ++runLooks;
    return stopRun && stopRun();
  }

  /// Only the events that begin with prefix ("message: ", "error: ", ...), prefix removed.
  std::vector<std::string> only(const std::string& prefix) const;

  std::vector<std::string> events;
  /// What the "Save File" dialog answers; nullopt: the user cancels.
  std::optional<std::string> saveAnswer;
  /// The content of the file a viewer window was opened on, read at that moment.
  std::vector<std::string> openedTexts;
  /// Called when the "Save File" dialog is asked for, before it answers.
  std::function<void()> onAskSave;
  /// The question each viewer window was to light.
  std::vector<std::string> openedQuestions;
  /// Called with each message as it is drawn.
  std::function<void(const std::string&)> onMessage;
  ProgressDisplay* progress = nullptr;
  /// Asked by runStopRequested: true stops the run. Unset: never.
  std::function<bool()> stopRun;
  int runLooks = 0;
};

}  // namespace ferret::testing
