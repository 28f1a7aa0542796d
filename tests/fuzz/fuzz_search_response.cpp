// Feeds arbitrary bytes to the decoder of the server's search and retrieval
// answers. Nothing may read past the input, crash or leak; a decoded unit
// must end inside the input and carry its trailer. Every field of a search
// response is optional or fixed, so what was decoded must also encode again
// and decode back with the same counts and lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/owned_units.h"
#include "protocol/search_units.h"

namespace {

using namespace ferret;

// Room for anything decoded from an input of libFuzzer's maximum length.
constexpr std::size_t kReencodeRoom = 1 << 17;

bool sameShape(const SearchResponseInfo* a, const SearchResponseInfo* b) {
  return listLength(a->headers) == listLength(b->headers) && listLength(a->texts) == listLength(b->texts) &&
         listLength(a->shortHeaders) == listLength(b->shortHeaders) &&
         listLength(a->longHeaders) == listLength(b->longHeaders) &&
         listLength(a->headlines) == listLength(b->headlines) && listLength(a->extras) == listLength(b->extras) &&
         listLength(a->diagnostics) == listLength(b->diagnostics);
}

void checkReencodes(const SearchResponse* response) {
  std::vector<std::uint8_t> buffer(kReencodeRoom);
  SpaceLeft spaceLeft = static_cast<SpaceLeft>(buffer.size());
  std::uint8_t* end = encodeSearchResponse(response, buffer.data(), spaceLeft);
  if (end == nullptr)
    std::abort();
  SearchResponse* again = nullptr;
  const std::uint8_t* againEnd = decodeSearchResponse(again, buffer.data(), end);
  const OwnedSearchResponse owner(again);
  if (againEnd != end)
    std::abort();
  if (again->numberOfRecordsReturned != response->numberOfRecordsReturned ||
      again->resultSetStatus != response->resultSetStatus ||
      !sameShape(again->userInformation, response->userInformation))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SearchResponse* response = nullptr;
  const std::uint8_t* end = decodeSearchResponse(response, data, data + size);
  const OwnedSearchResponse owner(response);
  if ((end == nullptr) != (response == nullptr))
    std::abort();
  if (end != nullptr) {
    if (end < data || end > data + size || response->userInformation == nullptr)
      std::abort();
    checkReencodes(response);
  }
  return 0;
}
