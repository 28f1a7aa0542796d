// A document header without types and texts; decoded and released unused.
// Its fields are one table (tag, slot) that the encoder writes in order and
// the decoder fills in any order; see field_table.h.
#include <array>

#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/result_records.h"
#include "protocol/table_record.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

std::array<TaggedField, 6> fieldsOf(ShortDocumentHeader& header) {
  return {{
      {tags::kDocumentId, &header.documentId},
      {tags::kNumber117, &header.number117},
      {tags::kScore, &header.score},
      {tags::kNumber119, &header.number119},
      {tags::kDocumentLength, &header.documentLength},
      {tags::kNumber131, &header.number131},
  }};
}

}  // namespace

ShortDocumentHeader* buildShortDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                              std::int32_t number119, std::int32_t documentLength,
                                              std::int32_t number131) {
  return newRecord(ShortDocumentHeader{documentId, number117, score, number119, documentLength, number131});
}

void releaseShortDocumentHeader(ShortDocumentHeader* header) {
  releaseTableRecord(header, fieldsOf);
}

std::uint8_t* encodeShortDocumentHeader(const ShortDocumentHeader* header, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kShortDocumentHeader, kShortDocumentHeaderMaximum, header, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeShortDocumentHeader(ShortDocumentHeader*& header, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(header, fieldsOf, position, end);
}

}  // namespace ferret
