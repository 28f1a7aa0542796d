#pragma once
// The list of document types that a document header carries (tag 132).
//
//   tag     132 as a var-int (81 04)
//   length  var-int L = the sum over the types of stringFieldSize(133, type)
//   fields  one string field with tag 133 per type, in list order
//
// In memory a null-terminated list of texts, or null. A null list writes
// nothing; a non-null empty list writes 81 04 00 and reads back as null.
// TEXT and PS: 81 04 0C 81 05 04 54 45 58 54 81 05 02 50 53.
// The inner fields must fill exactly L, and L must lie within the input;
// the inner tags are not checked.

#include <cstdint>

#include "protocol/basic_encoding.h"

namespace ferret {

/// Frees every text and the list; null is ignored.
void releaseTypeList(char** types);
/// Writes the type list field; nothing for null.
std::uint8_t* encodeTypeList(char* const* types, std::uint8_t* position, SpaceLeft& spaceLeft);
/// Reads a type list field into a new list (null when it holds no type).
const std::uint8_t* decodeTypeList(char**& types, const std::uint8_t* position, const std::uint8_t* end);

}  // namespace ferret
