#pragma once
// What the server did with one request: the request log's line is made from
// it, and the fault modes look at its kind.

#include <cstdint>
#include <string>

namespace ferret {

/// The kinds of request the server tells apart.
enum class RequestKind {
  kInitialize,  // InitializeRequest
  kSearch,      // SearchRequest with a SearchInfo (any query type but "1")
  kRetrieval,   // SearchRequest of query type "1" naming a document
  kMalformed,   // anything that does not decode as one of the above
};

/// One handled request, for the log.
struct RequestSummary {
  RequestKind kind = RequestKind::kMalformed;
  std::string database;     // as asked for
  std::string words;        // search: the question; retrieval: the document id
  std::string detail;       // retrieval: the byte range; init: the size limit; malformed: why;
                            // search: why the index could not answer
  std::string diagnostic;   // the text of the diagnostic sent, if one was
  std::int32_t documents = 0;  // headers or texts returned
};

/// The kind of the request in body, from its PDU type alone (byte 2):
/// initialization, a search request (search or retrieval), or malformed.
RequestKind requestKindByPdu(const std::uint8_t* body, std::size_t size);

}  // namespace ferret
