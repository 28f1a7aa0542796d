// The WAIS part of an InitializeResponse: two numbers and four texts, one
// table (tag, slot) that the encoder writes in order and the decoder fills in
// any order; see field_table.h.
#include <array>

#include "protocol/field_table.h"
#include "protocol/record_allocation.h"
#include "protocol/table_record.h"
#include "protocol/wais_info_records.h"
#include "protocol/wais_tags.h"

namespace ferret {
namespace {

std::array<TaggedField, 6> fieldsOf(InitResponseInfo& info) {
  return {{
      {tags::kChunkType, &info.firstNumber},
      {tags::kInitSecondNumber, &info.secondNumber},
      {tags::kInitFirstText, &info.texts[0]},
      {tags::kInitFirstText + 1, &info.texts[1]},
      {tags::kInitFirstText + 2, &info.texts[2]},
      {tags::kInitFirstText + 3, &info.texts[3]},
  }};
}

}  // namespace

InitResponseInfo* buildInitResponseInfo(std::int32_t firstNumber, std::int32_t secondNumber, char* text102,
                                        char* text103, char* text104, char* text105) {
  return newRecord(InitResponseInfo{firstNumber, secondNumber, {text102, text103, text104, text105}});
}

void releaseInitResponseInfo(InitResponseInfo* info) {
  releaseTableRecord(info, fieldsOf);
}

std::uint8_t* encodeInitResponseInfo(const InitResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return encodeTableRecord(tags::kWaisInformation, kInitResponseInfoMaximum, info, fieldsOf, position, spaceLeft);
}

const std::uint8_t* decodeInitResponseInfo(InitResponseInfo*& info, const std::uint8_t* position,
                                           const std::uint8_t* end) {
  info = nullptr;
  return decodeTableRecord(info, fieldsOf, position, end);
}

}  // namespace ferret
