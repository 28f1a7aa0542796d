#pragma once
// Decoders of a field whose tag the caller has already read: position lies
// just past the tag, at the var-int length. The field walk (field_table.cpp)
// reads each tag once to choose the slot and hands the rest of the field to
// these; decodeNumberField, decodeAnyField and decodeStringField are the same
// decoders behind a tag they skip. Bounds, results and failures as in
// basic_encoding.h.

#include <cstdint>

#include "protocol/any_buffer.h"

namespace ferret {

const std::uint8_t* decodeNumberBody(std::int32_t& value, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeAnyBody(AnyBuffer*& any, const std::uint8_t* position, const std::uint8_t* end);
const std::uint8_t* decodeStringBody(char*& text, const std::uint8_t* position, const std::uint8_t* end);
/// The type list of type_list.h after its tag.
const std::uint8_t* decodeTypeListBody(char**& types, const std::uint8_t* position, const std::uint8_t* end);

}  // namespace ferret
