// The client's first unit: who it is and the message sizes it can take.
#include "app/base/checked_memory.h"
#include "protocol/init_fields.h"
#include "protocol/initialize_units.h"
#include "protocol/record_allocation.h"
#include "protocol/unit_envelope.h"

namespace ferret {

// The record owns the results of duplicateString and copyAny, which releaseInitializeRequest
// frees. The userInformation pointer is stored as given and is not among the released slots, so
// releasing the request leaves it alone.
InitializeRequest* buildInitializeRequest(const OptionFlags& options, std::int32_t preferredMessageSize,
                                          std::int32_t maximumRecordSize, const char* idAuthentication,
                                          const char* implementationId, const char* implementationName,
                                          const char* implementationVersion, const AnyBuffer* referenceId,
                                          void* userInformation) {
  return newRecord(InitializeRequest{kInitializeRequestPdu, options, preferredMessageSize, maximumRecordSize,
                                     duplicateString(idAuthentication), duplicateString(implementationId),
                                     duplicateString(implementationName), duplicateString(implementationVersion),
                                     copyAny(referenceId), userInformation});
}

void releaseInitializeRequest(InitializeRequest* request) {
  if (request == nullptr)
    return;
  // The slots point into the request, so they are released before its own memory.
  releaseFields(initOptionalFields(*request));
  releaseMemory(request);
}

std::uint8_t* encodeInitializeRequest(const InitializeRequest* request, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (request == nullptr)
    return nullptr;
  InitializeRequest view = *request;  // the slot table needs a mutable record; nothing is written through it
  std::uint8_t* start = position;
  position = beginUnit(request->pduType, start, spaceLeft);
  // These fields come straight after the start of the unit and keep their order, since they are
  // read by position; the optional ones after them are found by tag.
  position = encodeInitLeadingFields(request->options, request->preferredMessageSize, request->maximumRecordSize,
                                     position, spaceLeft);
  position = encodeFields(initOptionalFields(view), position, spaceLeft);
  // The user information is never written: this unit has no trailer.
  return finishUnit(start, position, spaceLeft);
}

const std::uint8_t* decodeInitializeRequest(InitializeRequest*& request, const std::uint8_t* position,
                                            const std::uint8_t* end) {
  InitializeRequest value{};
  const auto fields = initOptionalFields(value);
  // Presetting comes before the first read, so that releaseFields finds valid slots even when
  // openUnit fails.
  presetFields(fields);
  std::int32_t pduType = 0;
  const std::uint8_t* countedEnd = nullptr;
  position = openUnit(pduType, countedEnd, position, end);
  // Fields are read against the countedEnd that openUnit sets, not against the end of the input.
  position =
      decodeInitLeadingFields(value.options, value.preferredMessageSize, value.maximumRecordSize, position, countedEnd);
  position = decodeFields(fields, position, countedEnd);
  // One check covers openUnit and both decoding steps, as a null position passes through them. The
  // caller's request is written only on success.
  if (position == nullptr) {
    releaseFields(fields);
    return nullptr;
  }
  value.pduType = kInitializeRequestPdu;
  // The new record takes over the texts and the reference id held in value, so the slots are not
  // released on this path.
  request = newRecord(value);
  return position;
}

}  // namespace ferret
