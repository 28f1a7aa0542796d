#include "protocol/field_table.h"

#include "base/checked_memory.h"
#include "protocol/field_bodies.h"
#include "protocol/type_list.h"

namespace ferret {

namespace {

template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

void releaseText(char* text) {
  releaseMemory(text);
}

// Decodes into a temporary and only then replaces the slot, so a failed
// field leaves the earlier value in place for the caller's release.
template <typename T, typename Decode, typename Release>
const std::uint8_t* replaceDecoded(T*& slot, Decode decode, Release release, const std::uint8_t* position,
                                   const std::uint8_t* end) {
  T* value = nullptr;
  position = decode(value, position, end);
  if (position != nullptr) {
    release(slot);
    slot = value;
  }
  return position;
}

void presetSlot(const FieldSlot& slot) {
  std::visit(Overloaded{[](std::int32_t* number) { *number = kAbsentNumber; }, [](char** text) { *text = nullptr; },
                        [](AnyBuffer** any) { *any = nullptr; }, [](TypeListSlot types) { *types.list = nullptr; }},
             slot);
}

void releaseSlot(const FieldSlot& slot) {
  std::visit(
      Overloaded{[](std::int32_t*) {}, [](char** text) { releaseText(*text); },
                 [](AnyBuffer** any) { releaseAny(*any); }, [](TypeListSlot types) { releaseTypeList(*types.list); }},
      slot);
  presetSlot(slot);
}

std::uint8_t* encodeSlot(const ConstTaggedField& field, std::uint8_t* position, SpaceLeft& spaceLeft) {
  return std::visit(
      Overloaded{[&](const std::int32_t* number) { return encodeNumberField(*number, field.tag, position, spaceLeft); },
                 [&](char* const* text) { return encodeStringField(*text, field.tag, position, spaceLeft); },
                 [&](AnyBuffer* const* any) { return encodeAnyField(*any, field.tag, position, spaceLeft); },
                 [&](ConstTypeListSlot types) { return encodeTypeList(*types.list, position, spaceLeft); }},
      field.slot);
}

// Decodes the rest of a field whose tag has been read; position lies just past it.
const std::uint8_t* decodeSlot(const FieldSlot& slot, const std::uint8_t* position, const std::uint8_t* end) {
  return std::visit(
      Overloaded{[&](std::int32_t* number) { return decodeNumberBody(*number, position, end); },
                 [&](char** text) { return replaceDecoded(*text, decodeStringBody, releaseText, position, end); },
                 [&](AnyBuffer** any) { return replaceDecoded(*any, decodeAnyBody, releaseAny, position, end); },
                 [&](TypeListSlot types) {
                   return replaceDecoded(*types.list, decodeTypeListBody, releaseTypeList, position, end);
                 }},
      slot);
}

// The field of tag, or null. Encoders write the fields in table order, so the
// search starts at the slot after the previous match (next) and wraps around:
// fields in that order are each found at the first probe instead of by a scan
// from the top, and fields in any other order are still found.
const TaggedField* findField(FieldTable fields, std::uint32_t tag, std::size_t& next) {
  for (std::size_t probe = 0; probe < fields.size(); ++probe) {
    std::size_t index = next + probe;
    if (index >= fields.size())
      index -= fields.size();
    if (fields[index].tag == tag) {
      next = index + 1;
      return &fields[index];
    }
  }
  return nullptr;
}

}  // namespace

void presetFields(FieldTable fields) {
  for (const TaggedField& field : fields)
    presetSlot(field.slot);
}

void releaseFields(FieldTable fields) {
  for (const TaggedField& field : fields)
    releaseSlot(field.slot);
}

std::uint8_t* encodeFields(ConstFieldTable fields, std::uint8_t* position, SpaceLeft& spaceLeft) {
  for (const ConstTaggedField& field : fields)
    position = encodeSlot(field, position, spaceLeft);
  return position;
}

const std::uint8_t* decodeFields(FieldTable fields, const std::uint8_t* position, const std::uint8_t* end) {
  std::size_t next = 0;
  while (position != nullptr && position < end) {
    // The tag is read once here; the slot's decoder starts after it.
    std::uint32_t tag = 0;
    position = decodeTag(tag, position, end);
    const TaggedField* field = position == nullptr ? nullptr : findField(fields, tag, next);
    if (field == nullptr)
      return nullptr;
    position = decodeSlot(field->slot, position, end);
  }
  return position;
}

std::uint8_t* encodeCompoundRecord(std::uint32_t tag, std::uint32_t declaredMaximum, ConstFieldTable fields,
                                   std::uint8_t* position, SpaceLeft& spaceLeft) {
  std::uint8_t* start = position;
  int reserve = 0;
  position = encodeFields(fields, reserveCompoundField(tag, declaredMaximum, start, spaceLeft, reserve), spaceLeft);
  if (position == nullptr)
    return nullptr;
  return closeCompoundField(tag, static_cast<std::int32_t>(position - start), reserve, start, spaceLeft);
}

const std::uint8_t* decodeCompoundRecord(FieldTable fields, const std::uint8_t* position, const std::uint8_t* end) {
  presetFields(fields);
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  position = decodeFieldHeader(tag, length, position, end);
  if (position == nullptr)
    return nullptr;
  // Nested fields are read against the record's own end.
  position = decodeFields(fields, position, position + length);
  if (position == nullptr)
    releaseFields(fields);
  return position;
}

}  // namespace ferret
