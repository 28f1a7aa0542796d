/*
 * Writes and reads a list of texts as one field that encloses a string field per text. The length
 * comes before the texts, so the encoder walks the list twice, first to add up sizes and then to
 * write. The decoder gathers the texts in a local list and hands it over once the enclosed fields
 * are all read.
 */
#include "protocol/type_list.h"

#include "protocol/field_bodies.h"
#include "protocol/text_list.h"
#include "protocol/wais_tags.h"

namespace ferret {

namespace {

// Must count exactly the bytes that encodeTypeList writes after the length. TEXT takes 2 + 1 + 4 =
// 7 and PS 2 + 1 + 2 = 5, so L is 12.
std::uint32_t typeListContentSize(char* const* types) {
  std::uint32_t size = 0;
  forEachInList(types, [&size](const char* type) {
    size += static_cast<std::uint32_t>(stringFieldSize(tags::kDocumentType, type));
  });
  return size;
}

}  // namespace

void releaseTypeList(char** types) {
  releaseTextList(types);
}

std::uint8_t* encodeTypeList(char* const* types, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (types == nullptr)
    return position;
  position = encodeTag(tags::kTypeList, position, spaceLeft);
  position = encodeVarInt(typeListContentSize(types), position, spaceLeft);
  forEachInList(
      types, [&](const char* type) { position = encodeStringField(type, tags::kDocumentType, position, spaceLeft); });
  return position;
}

const std::uint8_t* decodeTypeList(char**& types, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t tag = 0;
  return decodeTypeListBody(types, decodeTag(tag, position, end), end);
}

const std::uint8_t* decodeTypeListBody(char**& types, const std::uint8_t* position, const std::uint8_t* end) {
  std::uint32_t length = 0;
  position = decodeVarInt(length, position, end);
  if (position == nullptr || length > static_cast<std::size_t>(end - position))
    return nullptr;
  // Every inner field is read against the list's own end, so the fields
  // cannot run past the length and the loop stops exactly at it.
  const std::uint8_t* listEnd = position + length;
  char** list = nullptr;
  while (position < listEnd) {
    char* type = nullptr;
    position = decodeStringField(type, position, listEnd);
    // The texts read so far belong to the local list and are freed here; the caller's types is
    // left untouched.
    if (position == nullptr) {
      releaseTypeList(list);
      return nullptr;
    }
    list = appendToList(list, type);
  }
  types = list;
  return position;
}

}  // namespace ferret
