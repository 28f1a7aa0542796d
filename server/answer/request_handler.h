#pragma once
// The server's protocol logic: one request body in, one response body out.
// No sockets: the connection loop frames the messages, this decodes and
// answers them.
//
//   InitializeRequest (PDU 20) -> InitializeResponse, result 1 (0 when
//       refused), both sizes set to the connection's new limit
//       (response_encoding.h), an empty InitResponseInfo trailer
//   SearchRequest (PDU 22), query type "1" -> retrieval_responder.h
//   SearchRequest, any other query type -> search_responder.h
//   anything else, or bytes that do not decode -> a SearchResponse with the
//       diagnostic "Malformed request"
//
// A search request names its database (the first of its database names;
// the first database served when it names none); an unknown name gets the
// diagnostic "Unknown database: NAME". When even the smallest answer does
// not fit in the connection's limit, the result has no body and the
// connection is closed.
//
// A handler answers on one Searcher (database.h), so it belongs to the
// thread that owns the searcher; handle() first lets the searcher pick up a
// refresh of the databases.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/answer/database_search.h"
#include "server/answer/request_summary.h"
#include "server/answer/response_encoding.h"

namespace ferret {

/// How the server identifies itself at initialization.
inline constexpr const char* kServerImplementationId = "FRT";
inline constexpr const char* kServerImplementationName = "Ferret Server";
inline constexpr const char* kServerImplementationVersion = "1.0";

/// What the handler remembers about one connection.
struct ConnectionLimits {
  std::int32_t maximumResponseBody = kMaxResponseBody;
};

/// The answer to one request; no body means: close the connection.
struct HandledRequest {
  std::optional<ResponseBody> body;
  RequestSummary summary;
};

/// The database a search or retrieval request body names ("" for other
/// requests, for one that names none and for bytes that do not decode).
std::string requestedDatabase(std::span<const std::uint8_t> body);

/// "DATABASE\nID" for a retrieval request body (the database it names and
/// the document of its first reference), "" for anything else.
std::string retrievalKey(std::span<const std::uint8_t> body);

/// Answers requests for a set of databases.
class RequestHandler {
 public:
  explicit RequestHandler(Searcher& searcher) : searcher_(searcher) {}

  /// Answers the request in body. refuseInit answers an initialization with result 0.
  HandledRequest handle(std::span<const std::uint8_t> body, ConnectionLimits& limits, bool refuseInit = false) const;

 private:
  HandledRequest initialize(std::span<const std::uint8_t> body, ConnectionLimits& limits, bool refuse) const;
  HandledRequest search(std::span<const std::uint8_t> body, const ConnectionLimits& limits) const;

  Searcher& searcher_;
};

}  // namespace ferret
