#pragma once
// InitializeRequest (PDU type 20) and InitializeResponse (21).
//
// InitializeRequest on the wire, no fixed fields:
//   3 protocol version 03 01 80 | 4 options bit map (5 bits) |
//   5 preferred message size | 6 maximum record size   (these four always,
//   first and in this order: they are read by position) |
//   7 id/authentication | 8 implementation id | 9 implementation name |
//   10 implementation version | 2 reference id          (optional)
//   no trailer is ever written (tag 11 is never used).
// Example: flags 1,0,0,0,0, both sizes 30000, nothing else:
//   00 0F 14 03 01 80 04 01 80 05 02 75 30 06 02 75 30
//
// InitializeResponse: fixed result byte (boolean: true only for 1), then the
// same tagged fields; trailer: the InitResponseInfo compound field (tag 99),
// required by the decoder.
//
// Builds copy texts and the reference id; the user information pointer is
// stored as given and never owned by the unit's record.

#include <array>
#include <cstdint>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"
#include "protocol/pdu_types.h"
#include "protocol/wais_info_records.h"

namespace ferret {

using OptionFlags = std::array<std::int16_t, kOptionFlagCount>;

struct InitializeRequest {
  std::int32_t pduType;  // always 20
  OptionFlags options;
  std::int32_t preferredMessageSize;
  std::int32_t maximumRecordSize;
  char* idAuthentication;
  char* implementationId;
  char* implementationName;
  char* implementationVersion;
  AnyBuffer* referenceId;
  void* userInformation;  // never written, not owned
};

struct InitializeResponse {
  std::int32_t pduType;  // always 21
  std::int16_t result;   // the server accepts the connection
  OptionFlags options;
  std::int32_t preferredMessageSize;
  std::int32_t maximumRecordSize;
  char* idAuthentication;
  char* implementationId;
  char* implementationName;
  char* implementationVersion;
  AnyBuffer* referenceId;
  InitResponseInfo* userInformation;  // not owned by the record
};

InitializeRequest* buildInitializeRequest(const OptionFlags& options, std::int32_t preferredMessageSize,
                                          std::int32_t maximumRecordSize, const char* idAuthentication,
                                          const char* implementationId, const char* implementationName,
                                          const char* implementationVersion, const AnyBuffer* referenceId,
                                          void* userInformation);
void releaseInitializeRequest(InitializeRequest* request);
std::uint8_t* encodeInitializeRequest(const InitializeRequest* request, std::uint8_t* position,
                                      SpaceLeft& spaceLeft);
const std::uint8_t* decodeInitializeRequest(InitializeRequest*& request, const std::uint8_t* position,
                                            const std::uint8_t* end);

InitializeResponse* buildInitializeResponse(std::int16_t result, const OptionFlags& options,
                                            std::int32_t preferredMessageSize, std::int32_t maximumRecordSize,
                                            const char* idAuthentication, const char* implementationId,
                                            const char* implementationName, const char* implementationVersion,
                                            const AnyBuffer* referenceId, InitResponseInfo* userInformation);
void releaseInitializeResponse(InitializeResponse* response);
std::uint8_t* encodeInitializeResponse(const InitializeResponse* response, std::uint8_t* position,
                                       SpaceLeft& spaceLeft);
const std::uint8_t* decodeInitializeResponse(InitializeResponse*& response, const std::uint8_t* position,
                                             const std::uint8_t* end);

}  // namespace ferret
