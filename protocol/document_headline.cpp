// A document's headline texts; decoded and released unused.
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

std::array<TaggedField, 6> fieldsOf(DocumentHeadline& headline) {
  return {{
      {tags::kDocumentId, &headline.documentId},
      {tags::kNumber117, &headline.number117},
      {tags::kText121, &headline.text121},
      {tags::kText122, &headline.text122},
      {tags::kHeadline, &headline.headline},
      {tags::kText124, &headline.text124},
  }};
}

}  // namespace

DocumentHeadline* buildDocumentHeadline(DocumentId* documentId, std::int32_t number117, char* text121, char* text122,
                                        char* headline, char* text124) {
  return newRecord(DocumentHeadline{documentId, number117, text121, text122, headline, text124});
}

void releaseDocumentHeadline(DocumentHeadline* headline) {
  releaseTableRecord(headline, fieldsOf);
}

std::uint8_t* encodeDocumentHeadline(const DocumentHeadline* headline, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kDocumentHeadline, kDocumentHeadlineMaximum, headline, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeDocumentHeadline(DocumentHeadline*& headline, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(headline, fieldsOf, position, end);
}

}  // namespace ferret
