// Further texts of a document; decoded and released unused.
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

std::array<TaggedField, 5> fieldsOf(DocumentExtras& extras) {
  return {{
      {tags::kDocumentId, &extras.documentId},
      {tags::kNumber117, &extras.number117},
      {tags::kText128, &extras.text128},
      {tags::kText129, &extras.text129},
      {tags::kText130, &extras.text130},
  }};
}

}  // namespace

DocumentExtras* buildDocumentExtras(DocumentId* documentId, std::int32_t number117, char* text128, char* text129,
                                    char* text130) {
  return newRecord(DocumentExtras{documentId, number117, text128, text129, text130});
}

void releaseDocumentExtras(DocumentExtras* extras) {
  releaseTableRecord(extras, fieldsOf);
}

std::uint8_t* encodeDocumentExtras(const DocumentExtras* extras, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentExtras, kDocumentExtrasMaximum, extras, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeDocumentExtras(DocumentExtras*& extras, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(extras, fieldsOf, position, end);
}

}  // namespace ferret
