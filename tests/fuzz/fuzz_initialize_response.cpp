// Feeds arbitrary bytes to the decoder of the server's initialization answer.
// Nothing may read past the input, crash or leak; a decoded unit must end
// inside the input and carry its trailer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ferret;
  InitializeResponse* response = nullptr;
  const std::uint8_t* end = decodeInitializeResponse(response, data, data + size);
  const OwnedInitializeResponse owner(response);
  if ((end == nullptr) != (response == nullptr))
    std::abort();
  if (end != nullptr && (end < data || end > data + size || response->userInformation == nullptr))
    std::abort();
  return 0;
}
