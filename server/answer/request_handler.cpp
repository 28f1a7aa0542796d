/*
 * Decodes one request body, has it answered from the searcher's databases and returns the encoded
 * reply with a summary for the log. handle picks the path by PDU type; initialize sets the size
 * limit in ConnectionLimits, and later searches on that connection read it. search tells
 * retrievals from searches by query type and leaves the answer to the responders, passing them the
 * summary. Decoded units go to an owning wrapper straight after decoding, so the early returns
 * need no cleanup of their own. requestedDatabase and retrievalKey decode the body for themselves
 * and need no searcher.
 */
#include "server/answer/request_handler.h"

#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"
#include "server/answer/retrieval_responder.h"
#include "server/answer/search_responder.h"

namespace ferret {
namespace {

// The reason goes both to the log's detail and into the text sent to the client. The callers here
// pass a null referenceId because they have no decoded request to take one from.
HandledRequest malformed(const std::string& why, const AnyBuffer* referenceId, std::int32_t limit) {
  HandledRequest handled;
  handled.summary.kind = RequestKind::kMalformed;
  handled.summary.detail = why;
  handled.body = diagnosticResponse(kMalformedRequestCode, "Malformed request: " + why, referenceId, limit);
  return handled;
}

// The limit serves three times: as both announced sizes and as the bound on the encoded body. The
// reference id is borrowed from the request, which must therefore outlive the encoding.
std::optional<ResponseBody> initializeResponse(const InitializeRequest& request, std::int32_t limit, bool refuse) {
  InitResponseInfo info{kAbsentNumber, kAbsentNumber, {nullptr, nullptr, nullptr, nullptr}};
  const InitializeResponse response{kInitializeResponsePdu,
                                    static_cast<std::int16_t>(refuse ? 0 : 1),
                                    request.options,
                                    limit,
                                    limit,
                                    nullptr,
                                    const_cast<char*>(kServerImplementationId),
                                    const_cast<char*>(kServerImplementationName),
                                    const_cast<char*>(kServerImplementationVersion),
                                    request.referenceId,
                                    &info};
  return encodeInitializeResponseWithin(response, limit);
}

}  // namespace

HandledRequest RequestHandler::handle(std::span<const std::uint8_t> body, ConnectionLimits& limits,
                                      bool refuseInit) const {
  searcher_.synchronise();
  switch (requestKindByPdu(body.data(), body.size())) {
    case RequestKind::kInitialize:
      return initialize(body, limits, refuseInit);
    case RequestKind::kSearch:
      return search(body, limits);
    default:
      // The size test also guards body[2]: a body of two bytes is malformed too, but has no type
      // byte to report.
      return malformed(body.size() < 3 ? "too short" : "unknown PDU type " + std::to_string(body[2]), nullptr,
                       limits.maximumResponseBody);
  }
}

HandledRequest RequestHandler::initialize(std::span<const std::uint8_t> body, ConnectionLimits& limits,
                                          bool refuse) const {
  InitializeRequest* decoded = nullptr;
  if (decodeInitializeRequest(decoded, body.data(), body.data() + body.size()) == nullptr || decoded == nullptr)
    return malformed("initialization does not decode", nullptr, limits.maximumResponseBody);
  const OwnedInitializeRequest request(decoded);
  // Set before encoding, so this response already has to fit the new limit. A refused
  // initialization changes the limit as well, while one that does not decode leaves the old limit
  // in place.
  limits.maximumResponseBody = negotiatedLimit(request->preferredMessageSize, request->maximumRecordSize);
  HandledRequest handled;
  handled.summary.kind = RequestKind::kInitialize;
  handled.summary.detail = (refuse ? "refused, limit " : "limit ") + std::to_string(limits.maximumResponseBody);
  handled.body = initializeResponse(*request, limits.maximumResponseBody, refuse);
  return handled;
}

std::string requestedDatabase(std::span<const std::uint8_t> body) {
  // Only an initialization is turned away by its type; any other body is left to the decoder to
  // accept or reject.
  if (requestKindByPdu(body.data(), body.size()) == RequestKind::kInitialize)
    return {};
  SearchRequest* decoded = nullptr;
  if (decodeSearchRequest(decoded, body.data(), body.data() + body.size()) == nullptr || decoded == nullptr)
    return {};
  const OwnedSearchRequest request(decoded);
  const char* name = request->databaseNames != nullptr ? request->databaseNames[0] : nullptr;
  // The name is copied into the returned string, because the decoded request it points into is
  // owned only until this function ends.
  return name != nullptr ? name : "";
}

std::string retrievalKey(std::span<const std::uint8_t> body) {
  if (requestKindByPdu(body.data(), body.size()) == RequestKind::kInitialize)
    return {};
  SearchRequest* decoded = nullptr;
  if (decodeSearchRequest(decoded, body.data(), body.data() + body.size()) == nullptr || decoded == nullptr)
    return {};
  const OwnedSearchRequest request(decoded);
  if (!isRetrievalQuery(request->queryType) || request->databaseNames == nullptr ||
      request->databaseNames[0] == nullptr || request->userInformation == nullptr)
    return {};
  const OwnedDocumentReferences references(
      documentReferencesFromQuery(static_cast<const AnyBuffer*>(request->userInformation)));
  // The tests run from the list to its first entry, its id and the id's bytes, so that each
  // pointer is checked before the next is read through it.
  if (!references || references.get()[0] == nullptr || references.get()[0]->documentId == nullptr ||
      references.get()[0]->documentId->bytes == nullptr)
    return {};
  const DocumentId& id = *references.get()[0]->documentId;
  // Database "docs" and id bytes "17" give "docs\n17". The id is copied by its size, so it needs
  // no terminator and may hold zero bytes.
  return std::string(request->databaseNames[0]) + "\n" +
         std::string(reinterpret_cast<const char*>(id.bytes), id.size);
}

HandledRequest RequestHandler::search(std::span<const std::uint8_t> body, const ConnectionLimits& limits) const {
  const std::int32_t limit = limits.maximumResponseBody;
  SearchRequest* decoded = nullptr;
  if (decodeSearchRequest(decoded, body.data(), body.data() + body.size()) == nullptr || decoded == nullptr)
    return malformed("search request does not decode", nullptr, limit);
  const OwnedSearchRequest request(decoded);
  const bool retrieval = isRetrievalQuery(request->queryType);
  HandledRequest handled;
  handled.summary.kind = retrieval ? RequestKind::kRetrieval : RequestKind::kSearch;
  const char* name = request->databaseNames != nullptr ? request->databaseNames[0] : nullptr;
  // The first database stands in only when no name was given; a name that is not found stays null
  // and gets the diagnostic below.
  SearchableDatabase* database = name != nullptr ? searcher_.find(name) : searcher_.first();
  handled.summary.database = name != nullptr ? name : (database != nullptr ? database->name() : "");
  if (database == nullptr) {
    handled.summary.diagnostic = "Unknown database: " + handled.summary.database;
    handled.body = diagnosticResponse(kUnknownDatabaseCode, handled.summary.diagnostic, request->referenceId, limit);
  } else if (retrieval) {
    // The query type decides what userInformation is taken to point to, so the cast here and the
    // one in the other branch must follow the same flag.
    handled.body = answerRetrieval(*database, static_cast<const AnyBuffer*>(request->userInformation),
                                   request->referenceId, limit, handled.summary);
  } else {
    handled.body = answerSearch(*database, static_cast<const SearchInfo*>(request->userInformation),
                                request->referenceId, limit, handled.summary);
  }
  return handled;
}

}  // namespace ferret
