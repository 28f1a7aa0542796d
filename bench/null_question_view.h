#pragma once
// The question view of the benchmarks that run questions: it draws nothing,
// so what is measured is the run itself, and it counts the errors it is
// shown (a benchmark program fails when there were any).

#include <optional>
#include <string>

#include "bench/bench_server.h"
#include "question/question_view.h"

namespace ferret {

/// A view that draws nothing and counts errors in errorCount().
class NullQuestionView : public QuestionView {
 public:
  void showMessage(const std::string&) override {}
  void refreshList(QuestionList) override {}
  void showDocumentCount(const std::string&) override {}
  void showError(const std::string&) override { ++errorCount(); }
  void showInformation(const std::string&) override {}
  std::optional<std::string> askSaveFileName() override { return std::nullopt; }
  void openDocumentWindow(const std::string&, const std::string&) override {}
  ProgressDisplay* statusDialog() override { return nullptr; }
};

}  // namespace ferret
