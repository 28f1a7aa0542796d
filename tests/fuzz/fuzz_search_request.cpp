// Feeds arbitrary bytes to the decoder of the client's search request (the
// server side of the codec). Nothing may read past the input, crash or leak;
// a decoded unit must end inside the input, and its user information is
// released by the kind its query type names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "protocol/owned_units.h"
#include "protocol/search_units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ferret;
  SearchRequest* request = nullptr;
  const std::uint8_t* end = decodeSearchRequest(request, data, data + size);
  const OwnedSearchRequest owner(request);
  if ((end == nullptr) != (request == nullptr))
    std::abort();
  if (end != nullptr && (end < data || end > data + size))
    std::abort();
  return 0;
}
