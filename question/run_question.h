#pragma once
// Running a question: every selected source asked in turn, the answers merged
// into one result list ordered by score.
//
// Usage: the window copies its input lines into the data (setQuery,
// setMaxDocsText) and calls runQuestion(session, data, view). On return the data holds
// the new results (resultEntries in arrival order, resultLines by score), the
// documents count and an empty message line; the view has been told about
// every change while the run went on:
//
//   showMessage  "Trying to connect to <server> (<source name>)"
//                then "Searching database <database> ..." or
//                "Error connecting to <server>"           per source
//   showError    "Invalid value for MaxDocs" / "No sources to search!!"
//   refreshList(kResults), showDocumentCount               at start and end
//
// The session's own messages ("Connection Failed", "Search Failed.", the
// connection's error text) go to showErrorBox (base/error_box.h).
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

/// Runs the question of data over its selected sources (see the top).
void runQuestion(Session& session, QuestionData& data, QuestionView& view);

/// Adds one search response to data: its records-returned count to
/// documentCount, its diagnostics and documents to resultEntries. Server,
/// port and database come from target, text flags from the type table.
void mergeResults(QuestionData& data, const SearchResponse& response, const SessionTarget& target);

}  // namespace ferret
