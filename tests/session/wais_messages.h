#pragma once
// Server messages for the session tests, built with the codec and framed with
// a transport header, and readers of the requests the client sent.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/search_units.h"
#include "session/document_chunks.h"

namespace ferret::testing {

/// An InitializeResponse that accepts (or refuses) with maxRecordSize.
std::string initResponseMessage(bool accept, std::int32_t maxRecordSize);

/// One document of a search response.
struct HeaderValues {
  std::string id;
  std::int32_t score;
  std::int32_t length;
  const char* type;  // null: no type list
  std::string headline;
};

/// A SearchResponse with the headers and diagnostic texts given.
std::string searchResponseMessage(std::int32_t recordsReturned, const std::vector<HeaderValues>& headers,
                                  const std::vector<std::string>& diagnostics = {});

/// A SearchResponse carrying one DocumentText with bytes.
std::string documentTextMessage(const std::string& bytes);

/// A SearchResponse whose SearchResponseInfo holds no document text.
std::string noTextMessage();

/// The bytes of a body made of n bytes counting up from 0.
std::string patternBytes(std::size_t n, std::size_t offset = 0);

/// The search request framed in message, decoded (release with releaseDecodedRequest); null when undecodable.
SearchRequest* decodeRequest(const std::string& message);
void releaseDecodedRequest(SearchRequest* request);

/// The byte range that a retrieval request asks for; {-1, -1} when it is not one.
ChunkRange requestedRange(const std::string& message);

/// The number of relevant-document references a search request carries; -1 when it is not one.
int requestReferenceCount(const std::string& message);

}  // namespace ferret::testing
