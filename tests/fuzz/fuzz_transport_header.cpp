// Reads the body length of arbitrary 25-byte transport headers. The length
// decides how much the receiver reads next, so it must never be negative
// and a field of ten digits must read as their value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "transport/transport_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < static_cast<std::size_t>(ferret::kTransportHeaderSize))
    return 0;
  const char* header = reinterpret_cast<const char*>(data);
  const std::int32_t length = ferret::readTransportHeader(header);
  if (length < 0)
    std::abort();

  // A field of ten digits is read whole, clamped to the largest length.
  std::int64_t expected = 0;
  for (int i = 0; i < ferret::kTransportLengthDigits; ++i) {
    if (header[i] < '0' || header[i] > '9')
      return 0;
    expected = expected * 10 + (header[i] - '0');
  }
  if (length != (expected > INT32_MAX ? INT32_MAX : expected))
    std::abort();
  return 0;
}
