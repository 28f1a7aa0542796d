// The answer to a retrieval: a range of a document's bytes.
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

std::array<TaggedField, 3> fieldsOf(DocumentText& text) {
  return {{
      {tags::kDocumentId, &text.documentId},
      {tags::kNumber117, &text.number117},
      {tags::kDocumentText, &text.documentText},
  }};
}

}  // namespace

DocumentText* buildDocumentText(DocumentId* documentId, std::int32_t number117, AnyBuffer* documentText) {
  return newRecord(DocumentText{documentId, number117, documentText});
}

void releaseDocumentText(DocumentText* text) {
  releaseTableRecord(text, fieldsOf);
}

std::uint8_t* encodeDocumentText(const DocumentText* text, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentTextRecord, kDocumentTextMaximum, text, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeDocumentText(DocumentText*& text, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(text, fieldsOf, position, end);
}

}  // namespace ferret
