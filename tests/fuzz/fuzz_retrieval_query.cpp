// Feeds arbitrary bytes to the decoders of the request side: as the query of
// a retrieval (terms, then the references they name) and as the WAIS records
// that travel in compound fields. Nothing may read past the input, crash or
// leak; a result must lie inside the input; references read back from a
// query must survive being turned into a query again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/query_terms.h"
#include "protocol/wais_info_records.h"

namespace {

using namespace ferret;

void checkInside(const std::uint8_t* position, const std::uint8_t* begin, const std::uint8_t* end) {
  if (position != nullptr && (position < begin || position > end))
    std::abort();
}

void fuzzQuery(const std::uint8_t* data, std::size_t size) {
  // An AnyBuffer never holds null bytes with a size; give it its own block.
  std::vector<std::uint8_t> copy(data, data + size);
  const AnyBuffer query{static_cast<std::uint32_t>(size), copy.data()};
  DocumentReference** references = documentReferencesFromQuery(&query);
  if (references != nullptr) {
    AnyBuffer* again = buildRetrievalQuery(references);
    DocumentReference** back = documentReferencesFromQuery(again);
    if (listLength(back) != listLength(references))
      std::abort();
    releaseDocumentReferences(back);
    releaseAny(again);
  }
  releaseDocumentReferences(references);
}

void fuzzRecords(const std::uint8_t* begin, const std::uint8_t* end) {
  SearchInfo* search = nullptr;
  checkInside(decodeSearchInfo(search, begin, end), begin, end);
  releaseSearchInfo(search);

  InitResponseInfo* init = nullptr;
  checkInside(decodeInitResponseInfo(init, begin, end), begin, end);
  releaseInitResponseInfo(init);

  DocumentReference* reference = nullptr;
  checkInside(decodeDocumentReference(reference, begin, end), begin, end);
  releaseDocumentReference(reference);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzQuery(data, size);
  fuzzRecords(data, data + size);
  return 0;
}
