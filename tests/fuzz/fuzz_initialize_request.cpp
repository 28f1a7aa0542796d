// Feeds arbitrary bytes to the decoder of the client's initialization
// request (the server side of the codec). Nothing may read past the input,
// crash or leak; a decoded unit must end inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/initialize_units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ferret;
  InitializeRequest* request = nullptr;
  const std::uint8_t* end = decodeInitializeRequest(request, data, data + size);
  if ((end == nullptr) != (request == nullptr))
    std::abort();
  if (end != nullptr && (end < data || end > data + size || request->userInformation != nullptr))
    std::abort();
  releaseInitializeRequest(request);
  return 0;
}
