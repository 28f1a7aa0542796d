#pragma once
// The answer to a search: one DocumentHeader per document found, best first.
//
// Each header carries the document id (the relative path), the score
// (0..1000), the length in bytes, a one-entry type list and the headline;
// the other fields are left out. The number of headers is the smallest of
// the maximum the client asked for (SearchInfo 114; kDefaultMaximumDocuments
// when it sent none, never more than kMaxDocumentsCap) and the number that
// fit within the connection's limit. A search that finds nothing is answered
// with one header for the catalogue document (score 0), whose headline
// begins "Search produced no result. Here's the Catalog".
//
// Relevance feedback: the document ids of the SearchInfo's references are
// looked up in the database and form the relevance set of the search
// (database_search.h). A search that the index cannot answer gets the
// diagnostic "Cannot search database: NAME".

#include <cstdint>
#include <optional>

#include "protocol/wais_info_records.h"
#include "server/answer/database_search.h"
#include "server/answer/request_summary.h"
#include "server/answer/response_encoding.h"

namespace ferret {

inline constexpr std::int32_t kDefaultMaximumDocuments = 40;
inline constexpr std::int32_t kMaxDocumentsCap = 1000;

/// The encoded SearchResponse for info (may be null: an empty question) on
/// database, or nullopt when not even an empty response fits in limit.
/// Fills the summary's words and document count.
std::optional<ResponseBody> answerSearch(SearchableDatabase& database, const SearchInfo* info,
                                         const AnyBuffer* referenceId, std::int32_t limit, RequestSummary& summary);

}  // namespace ferret
