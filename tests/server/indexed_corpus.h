#pragma once
// A corpus directory served as one database, with its index in a directory
// of its own: both made for one test and removed after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "tests/server/temp_corpus.h"

namespace ferret::testing {

class IndexedCorpus {
 public:
  explicit IndexedCorpus(std::string name = "animals") : name_(std::move(name)) {}

  TempCorpus& files() { return corpus_; }
  const std::filesystem::path& indexDirectory() const { return index_.root(); }

  /// Brings the index up to date with the files and opens a searcher on it;
  /// false (with a test failure) when that fails.
  bool update() {
    searcher_.reset();
    served_ = std::make_unique<ServedDatabases>(std::vector<DatabaseOption>{{name_, corpus_.root(), ""}},
                                                index_.root());
    reports_.clear();
    std::string error;
    if (!served_->update([&](const std::string& line) { reports_.push_back(line); }, {}, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    searcher_ = served_->openSearcher(error);
    EXPECT_TRUE(searcher_) << error;
    return searcher_ != nullptr;
  }

  ServedDatabases& served() { return *served_; }
  Searcher& searcher() { return *searcher_; }
  SearchableDatabase& database() { return *searcher_->first(); }
  const std::vector<std::string>& reports() const { return reports_; }

  /// The ids found for question (with relevant documents), best first.
  std::vector<std::string> ids(const std::string& question, const std::vector<std::string>& relevant = {},
                               std::size_t maximum = 100) {
    std::vector<std::string> found;
    for (const ScoredDocument& scored : search(question, relevant, maximum))
      found.push_back(scored.record.id);
    return found;
  }

  std::vector<ScoredDocument> search(const std::string& question, const std::vector<std::string>& relevant = {},
                                     std::size_t maximum = 100) {
    std::string error;
    auto ranked = database().search(question, relevant, maximum, error);
    EXPECT_TRUE(ranked) << error;
    return ranked.value_or(std::vector<ScoredDocument>{});
  }

 private:
  std::string name_;
  TempCorpus corpus_;
  TempCorpus index_;
  std::unique_ptr<ServedDatabases> served_;
  std::unique_ptr<Searcher> searcher_;
  std::vector<std::string> reports_;
};

}  // namespace ferret::testing
