/*
 * Sets up and clears the global catalogue, type table and run limits around each test.
 */
#include "tests/question/question_fixture.h"

#include <utility>

#include "session/search_run.h"
#include "sources/source_catalogue.h"
#include "sources/type_table.h"

namespace ferret::testing {

void QuestionTest::SetUp() {
  SessionTest::SetUp();
  sourceCatalogue.clear();
  typeTable = {{"TEXT", 1}, {"WSRC", 1}, {"GIF", 0}};
  view.progress = &progress;
  // Keeps the previous limits for TearDown and makes runs serial, so the order of messages is
  // predictable.
  savedLimits_ = std::exchange(runLimits(), RunLimits{1, 1});
  // Comes after the catalogue is cleared, because a new question lists the sources it finds there.
  newQuestion();
}

void QuestionTest::TearDown() {
  data.reset();
  sourceCatalogue.clear();
  typeTable.clear();
  runLimits() = savedLimits_;
  SessionTest::TearDown();
}

void QuestionTest::catalogue(const std::string& name, const std::string& database, const std::string& port) {
  addCatalogueEntry(name.c_str(), database.c_str(), port.c_str(), "127.0.0.1", (name + ".src").c_str());
}

void QuestionTest::select(std::initializer_list<const char*> names) {
  for (const char* name : names)
    data->selectedSources.insert(name);
}

}  // namespace ferret::testing
