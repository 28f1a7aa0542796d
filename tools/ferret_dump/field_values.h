#pragma once
// The shown value of a field whose content is one value: numbers as the
// decoder reads them, texts quoted, byte strings in hex, the joined name
// lists of a search request split into their names.

#include <cstdint>
#include <span>
#include <string>

#include "protocol/any_buffer.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/record_layouts.h"

namespace ferret::dump {

/// The value of a field of one of the leaf kinds (number to skipped).
std::string fieldValue(FieldKind kind, const FieldSpan& span);

/// A number field as decodeNumberField reads it: "300", "-1 (absent)",
/// "(empty: absent)", or the ignored content of a number wider than 4 bytes.
std::string numberValue(const FieldSpan& span);

/// A one-byte boolean: "true" only for 1, "false" for 0, "false (byte 0x02)" otherwise.
std::string booleanValue(std::uint8_t byte);

/// The bytes of a decoded AnyBuffer (none for null).
std::span<const std::uint8_t> bytesOf(const AnyBuffer* any);

/// The bit flags of a bit map, "1 0 0 0 0", for the first count bits.
std::string bitFlags(std::span<const std::uint8_t> bytes, int count);

}  // namespace ferret::dump
