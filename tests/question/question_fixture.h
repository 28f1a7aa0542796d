#pragma once
// What the tests of the question operations share: the session fixture (the
// buffers, captured error boxes, short wait limits, a private spool file), a
// catalogue and a type table of their own, a question over them and a view
// that records what it was asked to show.

#include <memory>
#include <string>

#include "question/question_data.h"
#include "session/search_run.h"
#include "tests/question/fake_question_view.h"
#include "tests/session/session_fixture.h"

namespace ferret::testing {

class QuestionTest : public SessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Adds a catalogue entry for database on 127.0.0.1:port, named name.
  static void catalogue(const std::string& name, const std::string& database, const std::string& port);
  /// A new question over the catalogue as it is now.
  void newQuestion() { data = std::make_unique<QuestionData>(); }
  /// Selects the named sources.
  void select(std::initializer_list<const char*> names);

  std::unique_ptr<QuestionData> data;
  FakeQuestionView view;

 private:
  RunLimits savedLimits_;  // the tests run one source after another unless they set other limits
};

}  // namespace ferret::testing
