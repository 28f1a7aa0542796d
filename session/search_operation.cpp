/*
 * Encodes a search request into the session's request buffer, exchanges it for one response and
 * decodes that from the response buffer. searchSource runs these steps in order and leaves its
 * result in session.lastSearchResponse as well as returning it. The connection must already be
 * open.
 */
#include "session/search_operation.h"

#include "protocol/owned_units.h"
#include "protocol/result_records.h"
#include "session/message_exchange.h"
#include "session/message_framing.h"
#include "session/session.h"

namespace ferret {
namespace {

constexpr std::int32_t kSmallSetUpperBound = 30;
constexpr std::int32_t kLargeSetLowerBound = 5000;
constexpr std::int32_t kMediumSetPresentNumber = 30;
constexpr std::int16_t kReplaceIndicator = 1;
constexpr const char* kSearchResultSetName = "";
constexpr const char* kSearchQueryType = "3";
constexpr std::int32_t kSearchNumber111 = 1;

// Clears the pointer so that the result of an earlier search is not taken for this one's; it frees
// nothing.
SearchResponse* failSearch(Session& session) {
  session.lastSearchResponse = nullptr;
  return nullptr;
}

}  // namespace

std::uint8_t* encodeSearchMessage(std::uint8_t* position, SpaceLeft& spaceLeft, char* words, const char* database,
                                  DocumentReference** references, std::int32_t maximum) {
  SearchInfo* info = buildSearchInfo(words, references, kSearchNumber111, nullptr, nullptr, maximum);
  const char* databases[] = {database, nullptr};
  SearchRequest* request = buildSearchRequest(kSmallSetUpperBound, kLargeSetLowerBound, kMediumSetPresentNumber,
                                              kReplaceIndicator, kSearchResultSetName, databases,
                                              kSearchQueryType, nullptr, nullptr, info);
  // Encoding must come before the two releases, since the request refers to info. They run on
  // overflow too, when end is null.
  std::uint8_t* end = encodeSearchRequest(request, position, spaceLeft);
  releaseSearchInfoShell(info);
  releaseSearchRequest(request);
  return end;
}

SearchResponse* searchSource(Session& session, std::int32_t maximum, std::int16_t count,
                             DocumentReference** references) {
  session.progressActive = 0;
  // With a count of 0 a list the caller still passes is not sent.
  if (count == 0)
    references = nullptr;
  SpaceLeft spaceLeft = kRequestBodyCapacity;
  if (encodeSearchMessage(requestBody(session), spaceLeft, session.queryText, session.sessionTarget.database,
                          references, maximum) ==
      nullptr) {
    reportSessionError(session, kSearchFailedMessage);
    return failSearch(session);
  }
  // The encoder counts spaceLeft down, so the difference is the body length: with 2975 bytes of
  // room and 2775 left, 200 are sent.
  session.pendingRequestLength = kRequestBodyCapacity - spaceLeft;
  if (exchangeMessage(session, 1) == -1)
    return failSearch(session);
  // The session and the caller now hold the same pointer, so it must be released just once.
  session.lastSearchResponse = receivedSearchResponse(session);
  return session.lastSearchResponse;
}

SearchResponse* receivedSearchResponse(Session& session) {
  // Starts as null, which is what callers see when decoding yields no response.
  SearchResponse* response = nullptr;
  decodeSearchResponse(response, responseBody(session), responseBody(session) + session.receivedResponseLength);
  return response;
}

void releaseSearchResult(SearchResponse* response) {
  SearchResponseRelease{}(response);
}

}  // namespace ferret
