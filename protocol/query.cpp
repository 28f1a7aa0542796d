#include "app/base/checked_memory.h"
#include "protocol/query_terms.h"

namespace ferret {

AnyBuffer* encodeQuery(QueryTerm* const* terms) {
  if (terms == nullptr)
    return nullptr;
  int total = 0;
  forEachInList(terms, [&](const QueryTerm* term) { total += queryTermSize(term); });
  auto* buffer = static_cast<std::uint8_t*>(checkedAlloc(static_cast<std::size_t>(total)));
  SpaceLeft spaceLeft = total;
  std::uint8_t* position = buffer;
  forEachInList(terms, [&](const QueryTerm* term) { position = encodeQueryTerm(term, position, spaceLeft); });
  // Terms whose codes are not two characters long do not fill the size
  // computed for them: a longer text overflows, and the query is refused
  // rather than sent cut; a shorter one leaves bytes that are not sent.
  if (position == nullptr) {
    releaseMemory(buffer);
    return nullptr;
  }
  return buildAny(static_cast<std::uint32_t>(position - buffer), buffer);
}

QueryTerm** decodeQuery(const AnyBuffer* query) {
  if (query == nullptr || query->bytes == nullptr)
    return nullptr;
  const std::uint8_t* position = query->bytes;
  const std::uint8_t* const end = query->bytes + query->size;
  QueryTerm** terms = nullptr;
  while (position < end) {
    QueryTerm* term = nullptr;
    position = decodeQueryTerm(term, position, end);
    if (position == nullptr) {
      releaseQueryTerms(terms);
      return nullptr;
    }
    terms = appendToList(terms, term);
  }
  return terms;
}

void releaseQueryTerms(QueryTerm** terms) {
  forEachInList(terms, releaseQueryTerm);
  releaseMemory(terms);
}

}  // namespace ferret
