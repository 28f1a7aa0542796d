/*
 * Dumps records by looking up a field's tag in the record's layout and choosing a reader by the
 * field's kind. dumpCompound reads the frame of a record and has dumpFields walk its content; a
 * nested record leads back to dumpCompound, which narrows the limit to that record's own end. Leaf
 * and positional fields end up as a single printed line. The readers return the position after
 * their field, or null once a failure is recorded, which stops the enclosing walks too.
 */
#include "tools/ferret_dump/record_dump.h"

#include "protocol/basic_encoding.h"
#include "protocol/wais_tags.h"
#include "tools/ferret_dump/diagnostic_dump.h"
#include "tools/ferret_dump/document_reference_dump.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/field_values.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

// The type list's inner fields are read as string fields whatever their tag
// (tag 133), and must fill the list's length exactly.
const std::uint8_t* dumpTypeList(Dissection& dissection, const FieldLayout& field, const RecordLayout& owner,
                                 const std::uint8_t* position, Extent outer) {
  FieldSpan list;
  std::string problem;
  if (!readFieldSpan(position, outer, list, problem))
    return dissection.fail(position, owner.name, problem);
  // Gives the empty list a line with a value, as a heading would have nothing below it.
  if (list.length == 0) {
    dissection.field(position, field.name, "(empty list)");
    return list.end();
  }
  dissection.line(position, field.name);
  Indent indent(dissection.printer());
  // The list's own end is the limit, so a type announcing 5 bytes with 3 left in the list fails
  // even if the record goes on.
  const Extent inner{list.end(), "type list"};
  for (const std::uint8_t* p = list.content; p < list.end();) {
    FieldSpan type;
    if (!readFieldSpan(p, inner, type, problem))
      return dissection.fail(p, owner.name, problem);
    dissection.field(p, nameWithTag("type", tags::kDocumentType, type.tag), quoteText(type.bytes()));
    p = type.end();
  }
  return list.end();
}

const std::uint8_t* dumpField(Dissection& dissection, const FieldLayout& field, const RecordLayout& owner,
                              const std::uint8_t* position, Extent inner) {
  switch (field.kind) {
    case FieldKind::kReference: return dumpDocumentReference(dissection, position, inner);
    case FieldKind::kDiagnostic: return dumpDiagnostic(dissection, position, inner);
    // A layout entry of this kind must point to the layout of the nested record.
    case FieldKind::kRecord: return dumpCompound(dissection, *field.record, position, inner);
    case FieldKind::kTypeList: return dumpTypeList(dissection, field, owner, position, inner);
    default: return dumpLeafField(dissection, field.name, field.kind, owner.name, position, inner);
  }
}

}  // namespace

std::string nameWithTag(const char* name, std::uint32_t expectedTag, std::uint32_t tag) {
  // Fields read by position may carry another tag, which is then shown: expecting 133 and finding
  // 107 turns "type" into "type (tag 107)".
  if (tag == expectedTag)
    return name;
  return std::string(name) + " (tag " + std::to_string(tag) + ")";
}

const std::uint8_t* dumpLeafField(Dissection& dissection, const char* name, FieldKind kind,
                                  std::string_view context, const std::uint8_t* position, Extent extent) {
  FieldSpan span;
  std::string problem;
  if (!readFieldSpan(position, extent, span, problem))
    return dissection.fail(position, context, problem);
  dissection.field(position, name, fieldValue(kind, span));
  return span.end();
}

const std::uint8_t* dumpPositionalField(Dissection& dissection, const char* name, std::uint32_t expectedTag,
                                        FieldKind kind, std::string_view context, const std::uint8_t* position,
                                        Extent extent) {
  // Tested before reading so that an absent field is reported by name and not as a tag that runs
  // past the end.
  if (position >= extent.end)
    return dissection.fail(position, context, std::string(name) + " is missing at " + endOf(extent));
  FieldSpan span;
  std::string problem;
  if (!readFieldSpan(position, extent, span, problem))
    return dissection.fail(position, context, problem);
  dissection.field(position, nameWithTag(name, expectedTag, span.tag), fieldValue(kind, span));
  return span.end();
}

const std::uint8_t* dumpFields(Dissection& dissection, const RecordLayout& layout, const std::uint8_t* position,
                               Extent inner) {
  // Fields may come in any order and may repeat, since each one is looked up on its own. A null
  // position from dumpField ends the loop and is passed on.
  while (position != nullptr && position < inner.end) {
    const std::int32_t tag = peekTag(position, inner.end);
    if (tag < 0)
      return dissection.fail(position, layout.name, varIntProblem(position, inner, "field tag"));
    const FieldLayout* field = findField(layout, static_cast<std::uint32_t>(tag));
    if (field == nullptr)
      return dissection.fail(position, layout.name, "unknown tag " + std::to_string(tag));
    position = dumpField(dissection, *field, layout, position, inner);
  }
  return position;
}

const std::uint8_t* dumpCompound(Dissection& dissection, const RecordLayout& layout, const std::uint8_t* position,
                                 Extent outer) {
  FieldSpan span;
  std::string problem;
  if (!readFieldSpan(position, outer, span, problem))
    return dissection.fail(position, layout.name, problem);
  dissection.line(position, std::string(layout.name) + " (" + byteCount(span.length) + ")");
  Indent indent(dissection.printer());
  // Only success matters here, since the position after the record follows from its length; an
  // empty record skips the loop and succeeds.
  if (dumpFields(dissection, layout, span.content, Extent{span.end(), layout.name}) == nullptr)
    return nullptr;
  return span.end();
}

}  // namespace ferret::dump
