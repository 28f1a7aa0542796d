#pragma once
// Release, encode and decode of a result record that is one compound field
// whose nested fields are all described by its field table.
//
// Each record kind gives its table as a function template over the record's
// constness (FieldsOf in field_table.h) and passes it here, instantiated for
// the record or, to encode, for the const record; the four operations of the
// kind are then one line each.

#include <cstdint>

#include "base/checked_memory.h"
#include "protocol/basic_encoding.h"
#include "protocol/field_table.h"
#include "protocol/record_allocation.h"

namespace ferret {

/// Frees every field the table names and then the record; null is ignored.
template <typename Record, typename Fields>
void releaseTableRecord(Record* record, Fields fieldsOf) {
  if (record == nullptr)
    return;
  releaseFields(fieldsOf(*record));
  releaseMemory(record);
}

/// Writes the record as one compound field; a null record writes nothing.
template <typename Record, typename Fields>
std::uint8_t* encodeTableRecord(std::uint32_t tag, std::uint32_t declaredMaximum, const Record* record,
                                Fields fieldsOf, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (record == nullptr)
    return position;
  return encodeCompoundRecord(tag, declaredMaximum, fieldsOf(*record), position, spaceLeft);
}

/// Reads one compound field into a new record; stores nothing on failure.
template <typename Record, typename Fields>
const std::uint8_t* decodeTableRecord(Record*& record, Fields fieldsOf, const std::uint8_t* position,
                                      const std::uint8_t* end) {
  Record value{};
  position = decodeCompoundRecord(fieldsOf(value), position, end);
  if (position != nullptr)
    record = newRecord(value);
  return position;
}

}  // namespace ferret
