#pragma once
// A record's tagged fields described as a table of (tag, slot) pairs, so that
// one encoder, decoder and release serve every record and unit that is a
// plain sequence of fields.
//
// Slot kinds and their wire form (basic_encoding.h):
//   std::int32_t*  number field   absent: -1, not written
//   char**         string field   absent: null, not written
//   AnyBuffer**    any field      absent: null, not written
//   TypeListSlot   type list      (type_list.h) absent: null, not written
//
// A table over a const record has read-only slots (ConstTaggedField); the
// encoders take such tables, so encoding never needs a mutable record. The
// tables are written once, as a template over the record's constness
// (FieldsOf), and serve both kinds.
//
// Encoding writes the slots in table order. Decoding reads fields in any
// order, each into the slot of its tag; a repeated tag replaces (and frees)
// the earlier value. An unknown tag or a malformed field fails; the slots then
// still hold valid values, so releaseFields frees exactly what was decoded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"

namespace ferret {

/// The slot of a type list: a null-terminated list of texts.
struct TypeListSlot {
  char*** list;
};

using FieldSlot = std::variant<std::int32_t*, char**, AnyBuffer**, TypeListSlot>;

/// One tagged field of a record and where its value lives.
struct TaggedField {
  std::uint32_t tag;
  FieldSlot slot;
};

using FieldTable = std::span<const TaggedField>;

/// The read-only slot of a type list.
struct ConstTypeListSlot {
  char** const* list;
};

using ConstFieldSlot = std::variant<const std::int32_t*, char* const*, AnyBuffer* const*, ConstTypeListSlot>;

/// One tagged field of a const record, for encoding.
struct ConstTaggedField {
  std::uint32_t tag;
  ConstFieldSlot slot;
};

using ConstFieldTable = std::span<const ConstTaggedField>;

/// The table of N fields of a Record: read-only slots when Record is const.
template <typename Record, std::size_t N>
using FieldsOf = std::array<std::conditional_t<std::is_const_v<Record>, ConstTaggedField, TaggedField>, N>;

/// The slot of a type list, of the constness of the list.
inline TypeListSlot typeListSlot(char**& list) {
  return {&list};
}
inline ConstTypeListSlot typeListSlot(char** const& list) {
  return {&list};
}

/// Sets numbers to -1 and everything else to null.
void presetFields(FieldTable fields);
/// Frees the value of every slot and presets it.
void releaseFields(FieldTable fields);
/// Writes the present slots in table order.
std::uint8_t* encodeFields(ConstFieldTable fields, std::uint8_t* position, SpaceLeft& spaceLeft);
/// Decodes fields up to end, each into the slot of its tag; null on an unknown
/// tag or a malformed field (the caller releases the slots).
const std::uint8_t* decodeFields(FieldTable fields, const std::uint8_t* position, const std::uint8_t* end);

/// Writes the fields as one compound field with tag, reserving the header for
/// declaredMaximum content bytes and closing it afterwards.
std::uint8_t* encodeCompoundRecord(std::uint32_t tag, std::uint32_t declaredMaximum, ConstFieldTable fields,
                                   std::uint8_t* position, SpaceLeft& spaceLeft);
/// Presets the slots and reads one compound field (its tag unchecked) into
/// them; on failure releases what was decoded and returns null.
const std::uint8_t* decodeCompoundRecord(FieldTable fields, const std::uint8_t* position, const std::uint8_t* end);

}  // namespace ferret
