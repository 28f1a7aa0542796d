#pragma once
// Everything one question window shows and changes, without the window: the
// words, the Max Docs text, the four lists with the entries behind them, the
// counts and the message line. Runs, list commands and question files work
// on this; the window only shows it and forwards commands.
//
// Invariants kept by the operations here: resultLines holds one copy of the
// headline of each entry of resultEntries; relevantLines holds each distinct
// headline of relevantEntries once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "question/result_collections.h"
#include "question/run_failures.h"
#include "question/string_collection.h"

namespace ferret {

/// Longest query text, in characters.
inline constexpr std::size_t kQueryTextLimit = 127;
/// Longest Max Docs text, in characters.
inline constexpr std::size_t kMaxDocsTextLimit = 2;
/// Max Docs of a new question.
inline constexpr std::int32_t kDefaultMaxDocs = 40;

/// The data of one question.
class QuestionData {
 public:
  /// A new question: empty words, Max Docs "40", no results, the catalogue's
  /// names in availableSources.
  QuestionData();
  QuestionData(const QuestionData&) = delete;
  QuestionData& operator=(const QuestionData&) = delete;

  /// Sets the words, cut to kQueryTextLimit characters.
  void setQuery(std::string_view text);
  /// Sets the Max Docs text, cut to kMaxDocsTextLimit characters.
  void setMaxDocsText(std::string_view text);

  /// availableSources = the names of every catalogue entry.
  void refreshAvailable();
  /// Empties resultEntries and resultLines and sets documentCount to 0.
  void clearResults();
  /// resultLines = the headline of every entry of resultEntries, by score.
  void rebuildResultLines();
  /// relevantLines = the distinct headlines of relevantEntries.
  void rebuildRelevantLines();
  /// "<documentCount> Documents".
  std::string documentCountText() const;

  std::string query;
  std::string maxDocsText;
  std::string message;  // the message line; empty when there is none
  StringCollection availableSources;
  StringCollection selectedSources;
  TResultLineCollection resultLines;
  TEntryCollection resultEntries;  // the last run's entries, in arrival order
  StringCollection relevantLines;
  TEntryCollection relevantEntries;  // in the order they were marked
  std::int16_t documentCount = 0;
  std::int32_t maxDocs = kDefaultMaxDocs;
  /// The last run's sources without an answer, in the order asked, and
  /// whether the user stopped it; the message line's summary is made of them.
  std::vector<RunFailure> runFailures;
  std::size_t runSourceCount = 0;
  bool runStopped = false;
};

}  // namespace ferret
