#pragma once
// Running a question: every selected source asked, the answers merged into
// one result list ordered by score.
//
// Usage: the window copies its input lines into the data (setQuery,
// setMaxDocsText) and calls runQuestion(session, data, view). On return the
// data holds the new results (resultEntries in the order of selectedSources,
// resultLines by score), the documents count, the sources without an answer
// (runFailures) and the message line; the view has been told about every
// change while the run went on.
//
// With an overall limit of 1 (runLimits(), session/search_run.h) the sources
// are asked one after another on session, and the message line reads
//   "Trying to connect to <server> (<source name>)"
//   then "Searching database <database> ..." or "Error connecting to <server>"
// per source. With a higher limit they are asked at once (each on a session
// of its own, search_run.h) and the message line counts them:
//   "Searching: 37 of 100 sources done ..."
// Either way the answers are merged in the order of selectedSources, so the
// list is the same line for line; a source missing from the catalogue is
// named and skipped; the session's messages ("Connection Failed", the
// connection's error text) are kept as the sources' reasons instead of
// boxes; and while the run waits the view's runStopRequested() is asked
// every 40 ms: true stops it, the answers so far are merged and the others
// named as stopped.
//
//   showError    "Invalid value for MaxDocs" / "No sources to search!!"
//   refreshList(kResults), showDocumentCount               at start and end
//   showMessage  the summary of runFailures (run_failures.h), or "" when
//                every source answered                     at the end
//
// mergeResults turns one search response into entries (response_entries.h):
// diagnostics as "server.down" lines, documents as "%4ld %s" lines.

#include "protocol/search_units.h"
#include "question/feedback_list.h"
#include "question/question_data.h"
#include "question/question_view.h"
#include "question/response_entries.h"
#include "session/session.h"

namespace ferret {

inline constexpr const char* kTryingToConnectFormat = "Trying to connect to %s (%s)";
inline constexpr const char* kSearchingDatabaseFormat = "Searching database %s ...";
inline constexpr const char* kErrorConnectingFormat = "Error connecting to %s";
inline constexpr const char* kInvalidMaxDocsMessage = "Invalid value for MaxDocs";
inline constexpr const char* kNoSourcesMessage = "No sources to search!!";
inline constexpr const char* kSearchingSourcesFormat = "Searching: %zu of %zu sources done ...";
/// The reason given for a selected source that the catalogue does not hold.
inline constexpr const char* kNotInCatalogueReason = "not in the catalogue";

/// Runs the question of data over its selected sources (see the top).
void runQuestion(Session& session, QuestionData& data, QuestionView& view);

/// Adds one search response to data: its records-returned count to
/// documentCount, its diagnostics and documents to resultEntries. Server,
/// port and database come from target, text flags from the type table.
void mergeResults(QuestionData& data, const SearchResponse& response, const SessionTarget& target);

}  // namespace ferret
