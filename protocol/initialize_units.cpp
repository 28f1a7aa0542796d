/*
 * Builds, releases, encodes and decodes the two units that open a connection. Both follow one
 * pattern: initOptionalFields gives a table over the optional members of a record, and that table
 * drives encoding, decoding and release alike. An encoder opens the unit, writes the fields that
 * are read by position, then the optional ones, and closes it with finishUnit. A decoder fills a
 * local value and makes the heap record only once the whole unit has been read. Positions are
 * chained from call to call, and a null position stands for failure.
 */
#include "protocol/initialize_units.h"

#include "base/checked_memory.h"
#include "protocol/init_fields.h"
#include "protocol/record_allocation.h"
#include "protocol/unit_envelope.h"

namespace ferret {

// The client's first unit: who it is and the message sizes it can take.
InitializeRequest* buildInitializeRequest(const OptionFlags& options, std::int32_t preferredMessageSize,
                                          std::int32_t maximumRecordSize, const char* idAuthentication,
                                          const char* implementationId, const char* implementationName,
                                          const char* implementationVersion, const AnyBuffer* referenceId,
                                          void* userInformation) {
  // The braces fill the struct by position, so the values must follow the member order of
  // InitializeRequest. The four texts share one type, as do the two sizes, so swapping two of them
  // would still compile. The texts and the reference id are duplicated because
  // releaseInitializeRequest frees them with the record.
  return newRecord(InitializeRequest{kInitializeRequestPdu, options, preferredMessageSize, maximumRecordSize,
                                     duplicateString(idAuthentication), duplicateString(implementationId),
                                     duplicateString(implementationName), duplicateString(implementationVersion),
                                     copyAny(referenceId), userInformation});
}

void releaseInitializeRequest(InitializeRequest* request) {
  if (request == nullptr)
    return;
  // The table is made from the record's own members, so the fields must be released while the
  // record still exists.
  releaseFields(initOptionalFields(*request));
  releaseMemory(request);
}

std::uint8_t* encodeInitializeRequest(const InitializeRequest* request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (request == nullptr)
    return nullptr;
  // The length L is known only after the fields are written, so the start is kept for finishUnit.
  std::uint8_t* start = position;
  position = beginUnit(request->pduType, start, spaceLeft);
  position = encodeInitLeadingFields(request->options, request->preferredMessageSize, request->maximumRecordSize,
                                     position, spaceLeft);
  position = encodeFields(initOptionalFields(*request), position, spaceLeft);
  // The user information is never written: this unit has no trailer.
  return finishUnit(start, position, spaceLeft);
}

const std::uint8_t* decodeInitializeRequest(InitializeRequest*& request, const std::uint8_t* position,
                                            const std::uint8_t* end) {
  // Decoding into a local leaves the caller's request pointer untouched when the unit is refused.
  InitializeRequest value{};
  const auto fields = initOptionalFields(value);
  // This runs before a field is decoded; later it would act on slots that are already filled.
  presetFields(fields);
  std::int32_t pduType = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  // From here the limit is countedEnd, not end, so bytes behind the counted part are not taken for
  // fields. With L = 15 the counted part ends 17 bytes after the start of the unit.
  position =
      decodeInitLeadingFields(value.options, value.preferredMessageSize, value.maximumRecordSize, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  // This one test covers the whole chain above, so each step has to accept a null position and
  // pass it on.
  if (position == nullptr) {
    // Texts decoded before the failure are held only by the local value and would be lost without
    // this.
    releaseFields(fields);
    return nullptr;
  }
  value.pduType = kInitializeRequestPdu;
  // The record takes over the pointers held in value, which is why the fields are not released on
  // this path.
  request = newRecord(value);
  return position;
}

// The server's answer to the initialization: whether it accepts the
// connection, its sizes, and the WAIS part (InitResponseInfo) as trailer.
InitializeResponse* buildInitializeResponse(std::int16_t result, const OptionFlags& options,
                                            std::int32_t preferredMessageSize, std::int32_t maximumRecordSize,
                                            const char* idAuthentication, const char* implementationId,
                                            const char* implementationName, const char* implementationVersion,
                                            const AnyBuffer* referenceId, InitResponseInfo* userInformation) {
  // The result stands second, ahead of the options, as in the struct. The trailer pointer goes in
  // without a copy, unlike the reference id.
  return newRecord(InitializeResponse{kInitializeResponsePdu, result, options, preferredMessageSize, maximumRecordSize,
                                      duplicateString(idAuthentication), duplicateString(implementationId),
                                      duplicateString(implementationName), duplicateString(implementationVersion),
                                      copyAny(referenceId), userInformation});
}

void releaseInitializeResponse(InitializeResponse* response) {
  if (response == nullptr)
    return;
  // The trailer is left alone here; InitializeResponseRelease frees it just before it calls this
  // function.
  releaseFields(initOptionalFields(*response));
  releaseMemory(response);
}

std::uint8_t* encodeInitializeResponse(const InitializeResponse* response, std::uint8_t* position,
                                       SpaceLeft& spaceLeft) {
  if (response == nullptr)
    return nullptr;
  std::uint8_t* start = position;
  position = beginUnit(response->pduType, start, spaceLeft);
  // The result is part of the counted bytes: with the flags and sizes of the request example in
  // the header, L becomes 16 instead of 15.
  position = encodeBoolean(response->result, position, spaceLeft);
  position = encodeInitLeadingFields(response->options, response->preferredMessageSize, response->maximumRecordSize,
                                     position, spaceLeft);
  position = encodeFields(initOptionalFields(*response), position, spaceLeft);
  // The unit is closed before the trailer is written, because L must not include the trailer.
  position = finishUnit(start, position, spaceLeft);
  // A response without a trailer can be encoded, but decodeInitializeResponse will not accept it.
  if (position == nullptr || response->userInformation == nullptr)
    return position;
  return encodeInitResponseInfo(response->userInformation, position, spaceLeft);
}

const std::uint8_t* decodeInitializeResponse(InitializeResponse*& response, const std::uint8_t* position,
                                             const std::uint8_t* end) {
  InitializeResponse value{};
  const auto fields = initOptionalFields(value);
  presetFields(fields);
  std::int32_t pduType = 0;
  int result = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  position = decodeBoolean(result, position, countedEnd);
  position =
      decodeInitLeadingFields(value.options, value.preferredMessageSize, value.maximumRecordSize, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  // The trailer lies behind the counted part, so the limit changes back from countedEnd to the end
  // of the message.
  position = decodeRequiredTrailer(value.userInformation, decodeInitResponseInfo, position, end);
  if (position == nullptr) {
    releaseFields(fields);
    return nullptr;
  }
  value.pduType = kInitializeResponsePdu;
  value.result = static_cast<std::int16_t>(result);
  response = newRecord(value);
  return position;
}

}  // namespace ferret
