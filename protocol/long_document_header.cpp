// A document header with three more texts; decoded and released unused.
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

// The entries hold addresses inside header, so the table is of use only while that record lives.
// The list of types is wrapped in TypeListSlot to set it apart from single texts such as the
// headline. A new field needs the array size raised too, since a fifteenth entry does not compile
// with 14.
std::array<TaggedField, 14> fieldsOf(LongDocumentHeader& header) {
  return {{
      {tags::kDocumentId, &header.documentId},
      {tags::kNumber117, &header.number117},
      {tags::kScore, &header.score},
      {tags::kNumber119, &header.number119},
      {tags::kDocumentLength, &header.documentLength},
      {tags::kNumber131, &header.number131},
      {tags::kTypeList, TypeListSlot{&header.types}},
      {tags::kText121, &header.text121},
      {tags::kText122, &header.text122},
      {tags::kHeadline, &header.headline},
      {tags::kText124, &header.text124},
      {tags::kText128, &header.text128},
      {tags::kText129, &header.text129},
      {tags::kText130, &header.text130},
  }};
}

}  // namespace

LongDocumentHeader* buildLongDocumentHeader(DocumentId* documentId, std::int32_t number117, std::int32_t score,
                                            std::int32_t number119, std::int32_t documentLength, std::int32_t number131,
                                            char** types, char* text121, char* text122, char* headline, char* text124,
                                            char* text128, char* text129, char* text130) {
  // The pointers are stored as given, with no copies made here. Five numbers and later seven texts
  // follow each other with the same type, so a wrong order would compile unnoticed.
  return newRecord(LongDocumentHeader{documentId, number117, score, number119, documentLength, number131, types,
                                      text121, text122, headline, text124, text128, text129, text130});
}

void releaseLongDocumentHeader(LongDocumentHeader* header) {
  // The function itself is passed, not a finished table, so the helper can apply it to the record
  // it works on.
  releaseTableRecord(header, fieldsOf);
}

std::uint8_t* encodeLongDocumentHeader(const LongDocumentHeader* header, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // The group's tag and maximum are given only for encoding; decoding gets neither.
  return encodeTableRecord(tags::kLongDocumentHeader, kLongDocumentHeaderMaximum, header, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeLongDocumentHeader(LongDocumentHeader*& header, const std::uint8_t* position, const std::uint8_t* end) {
  return decodeTableRecord(header, fieldsOf, position, end);
}

}  // namespace ferret
