/*
 * Builds, releases, encodes and decodes the search request and the search response. Both are
 * written as a unit with a fixed part and a tagged part, and a trailer follows outside the counted
 * length. In a request the query type decides what the untyped userInformation pointer holds, so
 * encoding, decoding and releasing must all ask isRetrievalQuery. Decoding fills local values
 * first and allocates the record only after every step has succeeded. Releasing a request or
 * response does not release its trailer.
 */
#include "protocol/search_units.h"

#include <array>
#include <cstring>

#include "base/checked_memory.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/search_name_lists.h"
#include "protocol/text_list.h"
#include "protocol/unit_envelope.h"
#include "protocol/wais_tags.h"

namespace ferret {

// The client's search: the set bounds, the database, the query type, and as
// trailer either the SearchInfo of a question or the query of a retrieval.
namespace {

// Used by the fixed parts of both requests and responses, in both directions.
constexpr int kSetNumberSize = 3;

// The tagged part as it travels: the two name lists as joined texts.
struct SearchRequestFields {
  // When encoding, these pointers are borrowed from the request and from local strings. When
  // decoding, they own the decoded values until adoptTaggedPart takes them over or releaseFields
  // frees them.
  char* resultSetName;
  char* databaseNames;
  char* queryType;
  char* elementSetNames;
  AnyBuffer* referenceId;
};

// One table serves both directions: a const record for encoding, a mutable one for decoding. It
// holds addresses within wire, so wire must outlive it.
template <typename Record>  // SearchRequestFields or const SearchRequestFields
FieldsOf<Record, 5> fieldsOfSearchRequest(Record& wire) {
  return {{
      {tags::kResultSetName, &wire.resultSetName},
      {tags::kDatabaseNames, &wire.databaseNames},
      {tags::kQueryType, &wire.queryType},
      {tags::kElementSetNames, &wire.elementSetNames},
      {tags::kReferenceId, &wire.referenceId},
  }};
}

// Points into the string held by joined, so the optional must stay alive and unchanged while the
// pointer is used. No text becomes null.
char* textOf(std::optional<std::string>& joined) {
  return joined ? joined->data() : nullptr;
}

// The values are untagged, so decodeFixedPart must read them in this order and with these widths.
std::uint8_t* encodeFixedPart(const SearchRequest& request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeFixedInt(request.smallSetUpperBound, kSetNumberSize, position, spaceLeft);
  position = encodeFixedInt(request.largeSetLowerBound, kSetNumberSize, position, spaceLeft);
  position = encodeFixedInt(request.mediumSetPresentNumber, kSetNumberSize, position, spaceLeft);
  return encodeBoolean(request.replaceIndicator, position, spaceLeft);
}

std::uint8_t* encodeTaggedPart(const SearchRequest& request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // Both joined texts stay in locals until encodeFields returns, because wire keeps only pointers
  // into them.
  std::optional<std::string> databaseNames = joinDatabaseNames(request.databaseNames);
  std::optional<std::string> elementSetNames = joinElementSetNames(request.elementSetNames);
  const SearchRequestFields wire{request.resultSetName, textOf(databaseNames), request.queryType, textOf(elementSetNames),
                           request.referenceId};
  return encodeFields(fieldsOfSearchRequest(wire), position, spaceLeft);
}

std::uint8_t* encodeTrailer(const SearchRequest& request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (request.userInformation == nullptr)
    return position;
  // The query type is the only clue to what the void pointer holds. A request whose type and
  // trailer disagree would be cast to the wrong record.
  if (isRetrievalQuery(request.queryType))
    return encodeAnyField(static_cast<const AnyBuffer*>(request.userInformation), tags::kQuery, position, spaceLeft);
  return encodeSearchInfo(static_cast<const SearchInfo*>(request.userInformation), position, spaceLeft);
}

const std::uint8_t* decodeFixedPart(SearchRequest& request, const std::uint8_t* position, const std::uint8_t* end) {
  // The flag is read into an int and then narrowed to the 16-bit member. If an earlier step
  // failed, the null position is still returned and the caller drops the value.
  int replace = 0;
  position = decodeFixedInt(request.smallSetUpperBound, kSetNumberSize, position, end);
  position = decodeFixedInt(request.largeSetLowerBound, kSetNumberSize, position, end);
  position = decodeFixedInt(request.mediumSetPresentNumber, kSetNumberSize, position, end);
  position = decodeBoolean(replace, position, end);
  request.replaceIndicator = static_cast<std::int16_t>(replace);
  return position;
}

// The trailer is the one the query type names; a message that ends after the
// counted part has none.
const std::uint8_t* decodeTrailer(void*& userInformation, const char* queryType, const std::uint8_t* position,
                                  const std::uint8_t* end) {
  if (position == end)
    return position;
  const bool retrieval = isRetrievalQuery(queryType);
  // The next tag must fit the query type: a retrieval followed by kWaisInformation is refused, as
  // is a question followed by kQuery.
  if (peekTag(position, end) != static_cast<std::int32_t>(retrieval ? tags::kQuery : tags::kWaisInformation))
    return nullptr;
  if (retrieval) {
    // The decoder needs a typed pointer to fill, so the result passes through a local before it
    // goes into the void pointer.
    AnyBuffer* query = nullptr;
    position = decodeAnyField(query, position, end);
    userInformation = query;
    return position;
  }
  SearchInfo* info = nullptr;
  position = decodeSearchInfo(info, position, end);
  userInformation = info;
  return position;
}

// Moves the decoded tagged part into the record; the joined name texts
// become lists.
void adoptTaggedPart(SearchRequest& request, SearchRequestFields& wire) {
  request.pduType = kSearchRequestPdu;
  request.resultSetName = wire.resultSetName;
  // Splitting makes new lists, so the joined texts are freed below. The other three pointers
  // simply change owner and must not be released through wire afterwards.
  request.databaseNames = splitDatabaseNames(wire.databaseNames);
  request.queryType = wire.queryType;
  request.elementSetNames = splitElementSetNames(wire.elementSetNames);
  request.referenceId = wire.referenceId;
  releaseMemory(wire.databaseNames);
  releaseMemory(wire.elementSetNames);
}

}  // namespace

// A null query type counts as a question, so its trailer is handled as a SearchInfo.
bool isRetrievalQuery(const char* queryType) {
  return queryType != nullptr && std::strcmp(queryType, kRetrievalQueryType) == 0;
}

// Copies the strings, both name lists and the reference id, so the caller keeps its own. Only
// userInformation is stored as given, because its type is not known here.
SearchRequest* buildSearchRequest(std::int32_t smallSetUpperBound, std::int32_t largeSetLowerBound,
                                  std::int32_t mediumSetPresentNumber, std::int16_t replaceIndicator,
                                  const char* resultSetName, const char* const* databaseNames, const char* queryType,
                                  const char* const* elementSetNames, const AnyBuffer* referenceId,
                                  void* userInformation) {
  return newRecord(SearchRequest{kSearchRequestPdu, smallSetUpperBound, largeSetLowerBound, mediumSetPresentNumber,
                                 replaceIndicator, duplicateString(resultSetName), copyTextList(databaseNames),
                                 duplicateString(queryType), copyTextList(elementSetNames), copyAny(referenceId),
                                 userInformation});
}

// Frees what buildSearchRequest copied, but not userInformation. If the trailer is to go too, call
// releaseSearchRequestTrailer first, as it needs the request and its query type.
void releaseSearchRequest(SearchRequest* request) {
  if (request == nullptr)
    return;
  releaseMemory(request->resultSetName);
  releaseTextList(request->databaseNames);
  releaseMemory(request->queryType);
  releaseTextList(request->elementSetNames);
  releaseAny(request->referenceId);
  releaseMemory(request);
}

void releaseSearchRequestTrailer(SearchRequest* request) {
  if (request == nullptr)
    return;
  if (isRetrievalQuery(request->queryType))
    releaseAny(static_cast<AnyBuffer*>(request->userInformation));
  else
    releaseSearchInfo(static_cast<SearchInfo*>(request->userInformation));
  // Cleared so that the request no longer points at the freed trailer and a second call does not
  // free it again.
  request->userInformation = nullptr;
}

std::uint8_t* encodeSearchRequest(const SearchRequest* request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (request == nullptr)
    return nullptr;
  std::uint8_t* start = position;
  position = beginUnit(request->pduType, start, spaceLeft);
  position = encodeFixedPart(*request, position, spaceLeft);
  position = encodeTaggedPart(*request, position, spaceLeft);
  // Closes the counted part before the trailer is added, which is why the decoder reads the
  // trailer against end and not countedEnd.
  position = finishUnit(start, position, spaceLeft);
  if (position == nullptr)
    return nullptr;
  return encodeTrailer(*request, position, spaceLeft);
}

const std::uint8_t* decodeSearchRequest(SearchRequest*& request, const std::uint8_t* position,
                                        const std::uint8_t* end) {
  SearchRequest value{};
  SearchRequestFields wire{};
  const auto fields = fieldsOfSearchRequest(wire);
  // Runs before decoding so that preset values remain only in fields that are not sent.
  presetFields(fields);
  std::int32_t pduType = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  position = decodeFixedPart(value, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  // The trailer waits for the tagged part, since wire.queryType selects its decoder. After a
  // failure, that type could be missing.
  if (position != nullptr)
    position = decodeTrailer(value.userInformation, wire.queryType, position, end);
  if (position == nullptr) {
    // The decoded texts still belong to wire at this point, so releasing through the field table
    // frees them; the name lists have not been made yet.
    releaseFields(fields);
    return nullptr;
  }
  // Done only after the trailer has been read, because from here on wire no longer owns its values
  // and releaseFields would free them a second time.
  adoptTaggedPart(value, wire);
  request = newRecord(value);
  return position;
}

// The server's answer to a search or retrieval: the counts, and as trailer the
// SearchResponseInfo with the document headers, texts and diagnostics.
namespace {

constexpr int kSearchStatusSize = 1;

// Accepting a const record lets encoding use the response directly, without a mutable copy.
// Decoding writes into the members through the same table.
template <typename Record>  // SearchResponse or const SearchResponse
FieldsOf<Record, 3> fieldsOfSearchResponse(Record& response) {
  return {{
      {tags::kResultSetStatus, &response.resultSetStatus},
      {tags::kPresentStatus, &response.presentStatus},
      {tags::kReferenceId, &response.referenceId},
  }};
}

// An overload chosen by the record type. It writes one status and three set numbers without tags,
// in the order the matching decoder expects.
std::uint8_t* encodeFixedPart(const SearchResponse& response, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeFixedInt(response.searchStatus, kSearchStatusSize, position, spaceLeft);
  position = encodeFixedInt(response.resultCount, kSetNumberSize, position, spaceLeft);
  position = encodeFixedInt(response.numberOfRecordsReturned, kSetNumberSize, position, spaceLeft);
  return encodeFixedInt(response.nextResultSetPosition, kSetNumberSize, position, spaceLeft);
}

const std::uint8_t* decodeFixedPart(SearchResponse& response, const std::uint8_t* position, const std::uint8_t* end) {
  position = decodeFixedInt(response.searchStatus, kSearchStatusSize, position, end);
  position = decodeFixedInt(response.resultCount, kSetNumberSize, position, end);
  position = decodeFixedInt(response.numberOfRecordsReturned, kSetNumberSize, position, end);
  return decodeFixedInt(response.nextResultSetPosition, kSetNumberSize, position, end);
}

}  // namespace

// The reference id is copied, but the response info is stored as the caller's pointer.
SearchResponse* buildSearchResponse(std::int32_t searchStatus, std::int32_t resultCount,
                                    std::int32_t numberOfRecordsReturned, std::int32_t nextResultSetPosition,
                                    std::int32_t resultSetStatus, std::int32_t presentStatus,
                                    const AnyBuffer* referenceId, SearchResponseInfo* userInformation) {
  return newRecord(SearchResponse{kSearchResponsePdu, searchStatus, resultCount, numberOfRecordsReturned,
                                  nextResultSetPosition, resultSetStatus, presentStatus, copyAny(referenceId),
                                  userInformation});
}

// The response info survives this call, so its owner has to release it with
// releaseSearchResponseInfo.
void releaseSearchResponse(SearchResponse* response) {
  if (response == nullptr)
    return;
  releaseAny(response->referenceId);
  releaseMemory(response);
}

std::uint8_t* encodeSearchResponse(const SearchResponse* response, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // A null response is reported as failure, unlike a response without userInformation, which is
  // written without a trailer.
  if (response == nullptr)
    return nullptr;
  std::uint8_t* start = position;
  position = beginUnit(response->pduType, start, spaceLeft);
  position = encodeFixedPart(*response, position, spaceLeft);
  position = encodeFields(fieldsOfSearchResponse(*response), position, spaceLeft);
  position = finishUnit(start, position, spaceLeft);
  if (position == nullptr || response->userInformation == nullptr)
    return position;
  return encodeSearchResponseInfo(response->userInformation, position, spaceLeft);
}

const std::uint8_t* decodeSearchResponse(SearchResponse*& response, const std::uint8_t* position,
                                         const std::uint8_t* end) {
  SearchResponse value{};
  const auto fields = fieldsOfSearchResponse(value);
  presetFields(fields);
  std::int32_t pduType = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  position = decodeFixedPart(value, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  // Takes the position left by the tagged part but the outer end, since the trailer follows the
  // counted part. Unlike in a request, a missing trailer is not accepted here.
  position = decodeRequiredTrailer(value.userInformation, decodeSearchResponseInfo, position, end);
  // A failure in an earlier step arrives here as a null position. The output pointer is not
  // assigned in that case, so callers must go by the returned position.
  if (position == nullptr) {
    releaseFields(fields);
    return nullptr;
  }
  value.pduType = kSearchResponsePdu;
  // The members are handed to the new record together with their pointers, so the fields must not
  // be released after this.
  response = newRecord(value);
  return position;
}

}  // namespace ferret
