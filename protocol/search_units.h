#pragma once
// SearchRequest (PDU type 22) and SearchResponse (23).
//
// SearchRequest on the wire:
//   fixed: small set upper bound (3 bytes), large set lower bound (3),
//          medium set present number (3), replace indicator (1, boolean)
//   17 result set name (string; "" is written as 11 00) |
//   18 database names joined by 0x1F (12 05 61 1F 62 1F 63 for a, b, c) |
//   20 query type | 19 element set names: one entry x gives 0x1F x; pairs
//      (d, s) give d 0x1F s, joined by 0x1E | 2 reference id
//   trailer, when user information is set: query type "1": the query
//   AnyBuffer as an any field with tag 21; otherwise the SearchInfo compound
//   field (tag 99). The decoder expects the trailer that the query type names
//   and leaves userInformation null when the message ends without one.
//
// SearchResponse on the wire:
//   fixed: search status (1 byte, a number), result count (3), number of
//          records returned (3), next result set position (3)
//   26 result set status | 27 present status | 2 reference id
//   trailer: SearchResponseInfo compound field (tag 99), required.
// Example counted part: 00 0B 17 01 00 00 05 00 00 05 00 00 00
//
// Builds copy texts, lists and the reference id; the user information pointer
// is stored as given and never owned by the unit's record.

#include <cstdint>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"
#include "protocol/pdu_types.h"
#include "protocol/result_records.h"
#include "protocol/wais_info_records.h"

namespace ferret {

struct SearchRequest {
  std::int32_t pduType;  // always 22
  std::int32_t smallSetUpperBound;
  std::int32_t largeSetLowerBound;
  std::int32_t mediumSetPresentNumber;
  std::int16_t replaceIndicator;
  char* resultSetName;
  char** databaseNames;     // null-terminated
  char* queryType;
  char** elementSetNames;   // null-terminated, read as pairs (database, element set)
  AnyBuffer* referenceId;
  void* userInformation;    // SearchInfo*, or AnyBuffer* (the query) when queryType is "1"; not owned
};

struct SearchResponse {
  std::int32_t pduType;  // always 23
  std::int32_t searchStatus;
  std::int32_t resultCount;
  std::int32_t numberOfRecordsReturned;
  std::int32_t nextResultSetPosition;
  std::int32_t resultSetStatus;  // -1 when absent
  std::int32_t presentStatus;    // -1 when absent
  AnyBuffer* referenceId;
  SearchResponseInfo* userInformation;  // not owned by the record
};

SearchRequest* buildSearchRequest(std::int32_t smallSetUpperBound, std::int32_t largeSetLowerBound,
                                  std::int32_t mediumSetPresentNumber, std::int16_t replaceIndicator,
                                  const char* resultSetName, const char* const* databaseNames,
                                  const char* queryType, const char* const* elementSetNames,
                                  const AnyBuffer* referenceId, void* userInformation);
void releaseSearchRequest(SearchRequest* request);
/// True when queryType is exactly "1": the request is a retrieval and its
/// trailer is a query.
bool isRetrievalQuery(const char* queryType);
/// Frees the user information of a decoded request by the kind its query type
/// names (the query AnyBuffer for "1", the SearchInfo otherwise) and clears
/// the slot; the request itself stays. Null is ignored.
void releaseSearchRequestTrailer(SearchRequest* request);
std::uint8_t* encodeSearchRequest(const SearchRequest* request, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeSearchRequest(SearchRequest*& request, const std::uint8_t* position,
                                        const std::uint8_t* end);

SearchResponse* buildSearchResponse(std::int32_t searchStatus, std::int32_t resultCount,
                                    std::int32_t numberOfRecordsReturned, std::int32_t nextResultSetPosition,
                                    std::int32_t resultSetStatus, std::int32_t presentStatus,
                                    const AnyBuffer* referenceId, SearchResponseInfo* userInformation);
void releaseSearchResponse(SearchResponse* response);
std::uint8_t* encodeSearchResponse(const SearchResponse* response, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeSearchResponse(SearchResponse*& response, const std::uint8_t* position,
                                         const std::uint8_t* end);

}  // namespace ferret
