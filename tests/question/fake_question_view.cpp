/*
 * Turns calls on the fake view into prefixed lines of one shared log, so a test can compare their
 * order as plain text. The hooks run after their line is logged, and the save answer is read after
 * its hook, so the hook can still change it.
 */
#include "tests/question/fake_question_view.h"

#include "tests/support/temp_directory.h"

namespace ferret::testing {
namespace {

const char* listName(QuestionList list) {
  switch (list) {
    case QuestionList::kAvailable:
      return "available";
    case QuestionList::kSources:
      return "sources";
    case QuestionList::kResults:
      return "results";
    case QuestionList::kRelevant:
      return "relevant";
  }
  return "?";
}

}  // namespace

void FakeQuestionView::showMessage(const std::string& text) {
  events.push_back("message: " + text);
  if (onMessage)
    onMessage(text);
}

void FakeQuestionView::refreshList(QuestionList list) {
  events.push_back(std::string("refresh: ") + listName(list));
}

void FakeQuestionView::showDocumentCount(const std::string& text) {
  events.push_back("count: " + text);
}

std::optional<std::string> FakeQuestionView::askSaveFileName() {
  events.push_back("ask save");
  if (onAskSave)
    onAskSave();
  return saveAnswer;
}

void FakeQuestionView::openDocumentWindow(const std::string& path, const std::string& question) {
  events.push_back("open: " + path);
  // Read at once, because a later transfer may put another document under the same path.
  openedTexts.push_back(readFile(path));
  openedQuestions.push_back(question);
}

// A match counts at position 0 alone, so a prefix further inside an event does not select it.
std::vector<std::string> FakeQuestionView::only(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& event : events)
    if (event.rfind(prefix, 0) == 0)
      found.push_back(event.substr(prefix.size()));
  return found;
}

}  // namespace ferret::testing
