#pragma once
// Searching the database of a session's sessionTarget for documents that
// match its queryText.
//
// The request is a SearchRequest of query type "3": small set upper bound 30,
// large set lower bound 5000, medium set present number 30, replace indicator
// 1, result set name "" (written), the target database alone, no element set
// names, no reference id; its trailer a SearchInfo with the words, the
// relevant documents' references, number 111 = 1 and the maximum documents.

#include <cstdint>

#include "protocol/basic_encoding.h"
#include "protocol/search_units.h"
#include "protocol/wais_info_records.h"
#include "session/session.h"

namespace ferret {

inline constexpr const char* kSearchFailedMessage = "Search Failed.";

/// Searches for at most maximum documents, with the first count references
/// as relevance feedback (count 0: none, whatever the list). The caller must
/// have opened the connection. Returns the decoded response, also stored in
/// session.lastSearchResponse; null when the request did not fit ("Search Failed."),
/// the exchange failed, or the response could not be decoded.
SearchResponse* searchSource(Session& session, std::int32_t maximum, std::int16_t count, DocumentReference** references);

/// Decodes the SearchResponse received into session.responseBuffer
/// (session.receivedResponseLength bytes behind the header); null when it cannot be decoded.
SearchResponse* receivedSearchResponse(Session& session);

/// Frees a response of searchSource with its SearchResponseInfo; null is ignored.
void releaseSearchResult(SearchResponse* response);

/// Builds and encodes the search request at position; the words and the
/// references stay the caller's. Returns the encoder's result (null on overflow).
std::uint8_t* encodeSearchMessage(std::uint8_t* position, SpaceLeft& spaceLeft, char* words, const char* database,
                                  DocumentReference** references, std::int32_t maximum);

}  // namespace ferret
