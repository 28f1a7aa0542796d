#pragma once
// The walk over the tagged fields of a record: each field is looked up in the
// record's table (record_layouts.h) by its tag and shown by its kind; a tag the
// record does not know ends the walk, as it ends the codec's decoders.

#include <cstdint>
#include <string>

#include "tools/ferret_dump/dissection.h"
#include "tools/ferret_dump/record_layouts.h"

namespace ferret::dump {

/// Dumps the fields of layout that fill [position, inner.end); failures name layout.
const std::uint8_t* dumpFields(Dissection& dissection, const RecordLayout& layout, const std::uint8_t* position,
                               Extent inner);

/// Dumps the compound field at position, which must end within outer, as a
/// node named after layout; returns the position after it.
const std::uint8_t* dumpCompound(Dissection& dissection, const RecordLayout& layout, const std::uint8_t* position,
                                 Extent outer);

/// Dumps one field of a leaf kind at position; failures name context.
const std::uint8_t* dumpLeafField(Dissection& dissection, const char* name, FieldKind kind,
                                  std::string_view context, const std::uint8_t* position, Extent extent);

/// Dumps a field that the decoders read by position, whatever its tag: fails
/// when extent ends before it; a tag other than expectedTag is shown.
const std::uint8_t* dumpPositionalField(Dissection& dissection, const char* name, std::uint32_t expectedTag,
                                        FieldKind kind, std::string_view context, const std::uint8_t* position,
                                        Extent extent);

/// name, or "name (tag N)" when a field read by position carries another tag
/// than the one it is written with.
std::string nameWithTag(const char* name, std::uint32_t expectedTag, std::uint32_t tag);

}  // namespace ferret::dump
