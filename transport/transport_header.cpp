/*
 * Formats and parses the fixed-width header that precedes a message body. Writing fills the
 * caller's buffer in place, and reading turns the length field back into a number without looking
 * at the other fields.
 */
#include "transport/transport_header.h"

#include <cstdio>
#include <cstring>

namespace ferret {

void writeTransportHeader(char* buffer, long bodyLength, char messageType, const char* serverName,
                          char compression, char encoding, char headerVersion) {
  char digits[32];
  // Zero padding fills the field: 42 becomes "0000000042". The copy below takes the digits without
  // the terminating null.
  std::snprintf(digits, sizeof digits, "%010ld", bodyLength);
  std::memcpy(buffer, digits, kTransportLengthDigits);
  buffer[kTransportTypeOffset] = messageType;
  buffer[kTransportVersionOffset] = headerVersion;
  if (serverName != nullptr)
    std::memcpy(buffer + kTransportServerNameOffset, serverName, strnlen(serverName, kTransportServerNameSize));
  buffer[kTransportCompressionOffset] = compression;
  buffer[kTransportEncodingOffset] = encoding;
  buffer[kTransportChecksumOffset] = '0';
}

std::int32_t readTransportHeader(const char* header) {
  int i = 0;
  while (i < kTransportLengthDigits && (header[i] == ' ' || header[i] == '\t'))
    ++i;
  // Ten digits exceed 32 bits; accumulate wider and clamp so that a hostile
  // header cannot wrap into a small or negative length.
  std::int64_t value = 0;
  // "0000000042" yields 42, while "9999999999" fits the wider type and is clamped to INT32_MAX on
  // return.
  for (; i < kTransportLengthDigits && header[i] >= '0' && header[i] <= '9'; ++i)
    value = value * 10 + (header[i] - '0');
  return value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

}  // namespace ferret
