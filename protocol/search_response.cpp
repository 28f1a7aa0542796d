// The server's answer to a search or retrieval: the counts, and as trailer the
// SearchResponseInfo with the document headers, texts and diagnostics.
#include <array>

#include "app/base/checked_memory.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/search_units.h"
#include "protocol/unit_envelope.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

// Encoder and decoder share these widths, so both walk the fixed part in equal steps.
constexpr int kSearchStatusSize = 1;
constexpr int kSetNumberSize = 3;

// Ties each tag to the address of a member, so the table is usable only while the response lives.
// Decoding writes through these addresses and encoding reads through them.
std::array<TaggedField, 3> fieldsOf(SearchResponse& response) {
  return {{
      {tags::kResultSetStatus, &response.resultSetStatus},
      {tags::kPresentStatus, &response.presentStatus},
      {tags::kReferenceId, &response.referenceId},
  }};
}

// These values carry no tags; their order and width alone identify them, so decodeFixedPart has to
// read them in the same sequence.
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

// Copies referenceId but keeps the userInformation pointer as given, so the two have different
// owners afterwards.
SearchResponse* buildSearchResponse(std::int32_t searchStatus, std::int32_t resultCount,
                                    std::int32_t numberOfRecordsReturned, std::int32_t nextResultSetPosition,
                                    std::int32_t resultSetStatus, std::int32_t presentStatus,
                                    const AnyBuffer* referenceId, SearchResponseInfo* userInformation) {
  return newRecord(SearchResponse{kSearchResponsePdu, searchStatus, resultCount, numberOfRecordsReturned,
                                  nextResultSetPosition, resultSetStatus, presentStatus, copyAny(referenceId),
                                  userInformation});
}

// Leaves userInformation alone; whoever owns it must release it separately and must not lose the
// pointer with this record.
void releaseSearchResponse(SearchResponse* response) {
  if (response == nullptr)
    return;
  releaseAny(response->referenceId);
  releaseMemory(response);
}

std::uint8_t* encodeSearchResponse(const SearchResponse* response, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (response == nullptr)
    return nullptr;
  SearchResponse view = *response;  // the slot table needs a mutable record; nothing is written through it
  std::uint8_t* start = position;
  position = beginUnit(response->pduType, start, spaceLeft);
  position = encodeFixedPart(*response, position, spaceLeft);
  position = encodeFields(fieldsOf(view), position, spaceLeft);
  // The unit is finished before the trailer is written, so the trailer lies outside the counted
  // part. A response without a trailer ends here.
  position = finishUnit(start, position, spaceLeft);
  if (position == nullptr || response->userInformation == nullptr)
    return position;
  return encodeSearchResponseInfo(response->userInformation, position, spaceLeft);
}

const std::uint8_t* decodeSearchResponse(SearchResponse*& response, const std::uint8_t* position,
                                         const std::uint8_t* end) {
  SearchResponse value{};
  const auto fields = fieldsOf(value);
  // Presetting has to come before decodeFields, or it would overwrite what was read.
  presetFields(fields);
  std::int32_t pduType = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  // The fixed and tagged parts stop at countedEnd, while the trailer after them is read up to end.
  position = decodeFixedPart(value, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  position = decodeRequiredTrailer(value.userInformation, decodeSearchResponseInfo, position, end);
  // Each step hands its position to the next, so this one check covers the envelope, both parts
  // and the trailer. On failure the decoded fields are released and response is left untouched.
  if (position == nullptr) {
    releaseFields(fields);
    return nullptr;
  }
  value.pduType = kSearchResponsePdu;
  response = newRecord(value);
  return position;
}

}  // namespace ferret
