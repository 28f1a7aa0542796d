/*
 * Dumps one unit, the body of a message, and checks it on the way. The body is a two-byte length,
 * the counted part that this length measures, and for some units a trailer behind it. dumpUnit
 * picks the table row for the PDU type; dumpKnownUnit then checks the length, walks the counted
 * part and the trailer, and finally compares the outcome with the codec's own decoder. The walkers
 * return the position they reached, or null once a failure has been recorded in the dissection,
 * and a null ends the walk at once.
 */
#include "tools/ferret_dump/unit_dump.h"

#include <span>
#include <string>

#include "protocol/basic_encoding.h"
#include "protocol/pdu_types.h"
#include "protocol/wais_tags.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/field_values.h"
#include "tools/ferret_dump/query_dump.h"
#include "tools/ferret_dump/record_dump.h"
#include "tools/ferret_dump/record_layouts.h"
#include "tools/ferret_dump/text_rendering.h"
#include "tools/ferret_dump/unit_verdict.h"

namespace ferret::dump {

namespace {

// The length does not count its own two bytes but does count the PDU type byte after them.
constexpr int kLengthBytes = 2;
constexpr int kPduTypeBytes = 1;

enum class Trailer { kNone, kInitResponseInfo, kSearchRequest, kSearchResponseInfo };

/// An untagged field of the counted part; size 0 marks a boolean byte.
struct FixedField {
  const char* name;
  int size;
};

// One row describes the whole shape of a unit. The tagged layout is needed for its name as well as
// its fields, so it must not be null.
struct UnitLayout {
  std::int32_t pduType;
  const RecordLayout* tagged;
  std::span<const FixedField> fixed;
  bool initializationFields;  // protocol version, options and the two sizes, by position
  Trailer trailer;
};

constexpr FixedField kInitializeResponseFixed[] = {{"result", 0}};
constexpr FixedField kSearchRequestFixed[] = {{"small set upper bound", 3},
                                              {"large set lower bound", 3},
                                              {"medium set present number", 3},
                                              {"replace indicator", 0}};
constexpr FixedField kSearchResponseFixed[] = {{"search status", 1},
                                               {"result count", 3},
                                               {"number of records returned", 3},
                                               {"next result set position", 3}};

const UnitLayout kUnits[] = {
    {kInitializeRequestPdu, &kInitializeRequestLayout, {}, true, Trailer::kNone},
    {kInitializeResponsePdu, &kInitializeResponseLayout, kInitializeResponseFixed, true, Trailer::kInitResponseInfo},
    {kSearchRequestPdu, &kSearchRequestLayout, kSearchRequestFixed, false, Trailer::kSearchRequest},
    {kSearchResponsePdu, &kSearchResponseLayout, kSearchResponseFixed, false, Trailer::kSearchResponseInfo},
};

// Null means a PDU type that the dump has no row for, which dumpUnit reports as unknown.
const UnitLayout* findUnit(std::int32_t pduType) {
  for (const UnitLayout& unit : kUnits)
    if (unit.pduType == pduType)
      return &unit;
  return nullptr;
}

// For a search request this is 3 + 3 + 3 + 1 = 10 bytes, the marker 0 counting as one byte. It has
// to agree with the steps taken in dumpFixedFields.
int fixedSize(const UnitLayout& unit) {
  int size = 0;
  for (const FixedField& field : unit.fixed)
    size += field.size == 0 ? 1 : field.size;
  return size;
}

// Reads without looking at the end of the counted part, which is sound only because
// checkCountedLength has already made sure that these bytes are there.
const std::uint8_t* dumpFixedFields(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* position) {
  for (const FixedField& field : unit.fixed) {
    if (field.size == 0) {
      dissection.field(position, field.name, booleanValue(*position));
      ++position;
      continue;
    }
    std::int32_t value = 0;
    decodeFixedInt(value, field.size, position, position + field.size);
    dissection.field(position, field.name, std::to_string(value));
    position += field.size;
  }
  return position;
}

const std::uint8_t* dumpInitializationFields(Dissection& dissection, const char* unit, const std::uint8_t* position,
                                             Extent counted) {
  struct Positional {
    const char* name;
    std::uint32_t tag;
    FieldKind kind;
  };
  // The order of the rows is the order on the wire, since these fields are taken by position and
  // the tag serves only for comparison.
  static constexpr Positional kFields[] = {
      {"protocol version", tags::kProtocolVersion, FieldKind::kBitMap},
      {"options", tags::kOptions, FieldKind::kOptions},
      {"preferred message size", tags::kPreferredMessageSize, FieldKind::kNumber},
      {"maximum record size", tags::kMaximumRecordSize, FieldKind::kNumber},
  };
  for (const Positional& field : kFields) {
    position = dumpPositionalField(dissection, field.name, field.tag, field.kind, unit, position, counted);
    if (position == nullptr)
      return nullptr;
  }
  return position;
}

// The last query type field wins, as in the decoder; the fields are known to be sound.
bool isRetrievalQuery(const std::uint8_t* position, Extent counted) {
  // Without a query type field this stays false, and a SearchInfo is then expected as the trailer.
  bool retrieval = false;
  FieldSpan span;
  std::string problem;
  for (; position < counted.end && readFieldSpan(position, counted, span, problem); position = span.end())
    if (span.tag == tags::kQueryType)
      retrieval = std::string(span.content, span.end()) == kRetrievalQueryType;
  return retrieval;
}

std::string wrongTrailer(std::int32_t found, std::uint32_t expected, const char* what) {
  return "the trailer has tag " + std::to_string(found) + ", not " + std::to_string(expected) + " (" + what + ")";
}

const std::uint8_t* dumpRequiredTrailer(Dissection& dissection, const char* unit, const RecordLayout& layout,
                                        const std::uint8_t* position, Extent message) {
  // Has to come before peekTag, so that a missing trailer is reported as missing and not as a
  // wrong tag.
  if (position >= message.end)
    return dissection.fail(position, unit, std::string("the message ends without its ") + layout.name + " trailer");
  const std::int32_t found = peekTag(position, message.end);
  // The expected tag is converted because peekTag yields a signed number.
  if (found != static_cast<std::int32_t>(tags::kWaisInformation))
    return dissection.fail(position, unit, wrongTrailer(found, tags::kWaisInformation, layout.name));
  return dumpCompound(dissection, layout, position, message);
}

// A request may come without user information; with it, the query type says
// whether the trailer is a retrieval query or a SearchInfo.
const std::uint8_t* dumpRequestTrailer(Dissection& dissection, const char* unit, const std::uint8_t* tagged,
                                       Extent counted, Extent message) {
  const std::uint8_t* position = counted.end;
  // Returning the end of the counted part is success here: it equals the end of the message, which
  // is what dumpKnownUnit asks for.
  if (position >= message.end)
    return position;
  // Walks the tagged fields a second time, from where they began, to learn the query type before
  // the trailer's tag is judged.
  const bool retrieval = isRetrievalQuery(tagged, counted);
  const std::uint32_t expected = retrieval ? tags::kQuery : tags::kWaisInformation;
  const std::int32_t found = peekTag(position, message.end);
  if (found != static_cast<std::int32_t>(expected))
    return dissection.fail(position, unit, wrongTrailer(found, expected, retrieval ? "query" : "SearchInfo"));
  if (retrieval)
    return dumpQuery(dissection, position, message);
  return dumpCompound(dissection, kSearchInfoLayout, position, message);
}

// Starts at the end of the counted part, as given by the unit's length. A unit without a trailer
// returns that same position, so leftover bytes are noticed by the caller.
const std::uint8_t* dumpTrailer(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* tagged,
                                Extent counted, Extent message) {
  const char* name = unit.tagged->name;
  switch (unit.trailer) {
    case Trailer::kInitResponseInfo:
      return dumpRequiredTrailer(dissection, name, kInitResponseInfoLayout, counted.end, message);
    case Trailer::kSearchResponseInfo:
      return dumpRequiredTrailer(dissection, name, kSearchResponseInfoLayout, counted.end, message);
    case Trailer::kSearchRequest: return dumpRequestTrailer(dissection, name, tagged, counted, message);
    case Trailer::kNone: break;
  }
  return counted.end;
}

// The counted part after the envelope: fixed fields, positional fields, tagged fields.
const std::uint8_t* dumpCountedPart(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* position,
                                    Extent counted, const std::uint8_t*& tagged) {
  position = dumpFixedFields(dissection, unit, position);
  if (unit.initializationFields)
    position = dumpInitializationFields(dissection, unit.tagged->name, position, counted);
  // Kept for the request trailer, which needs the start of the tagged fields again. It may be null
  // here, but then the function returns null and the value is not used.
  tagged = position;
  return position == nullptr ? nullptr : dumpFields(dissection, *unit.tagged, position, counted);
}

// Must pass before anything behind the PDU type is read, since the walkers rely on the limits it
// establishes.
bool checkCountedLength(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* body,
                        std::int32_t length, Extent message) {
  const std::string counted = "the counted part (" + byteCount(static_cast<std::size_t>(length)) + ")";
  // For a search request at least 1 + 10 = 11 bytes.
  const int least = kPduTypeBytes + fixedSize(unit);
  if (length < least) {
    dissection.fail(body, unit.tagged->name,
                    counted + " is too short for the PDU type and the fixed fields (" +
                        byteCount(static_cast<std::size_t>(least)) + ")");
    return false;
  }
  // Cannot fall below 1, because dumpUnit has turned away bodies under three bytes. In a body of
  // 50 bytes 48 are available, so a length of 60 is reported as running past by 12.
  const auto available = static_cast<std::size_t>(message.end - body - kLengthBytes);
  if (static_cast<std::size_t>(length) <= available)
    return true;
  dissection.fail(body, unit.tagged->name,
                  counted + " runs past " + endOf(message) + " by " +
                      byteCount(static_cast<std::size_t>(length) - available));
  return false;
}

// The walk found nothing wrong: the codec's decoder must agree, to the byte.
bool checkVerdict(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* body, Extent message) {
  const std::uint8_t* stop = decodeWithCodec(unit.pduType, body, message.end);
  if (stop == nullptr) {
    dissection.fail(body, unit.tagged->name, "the client's decoder rejects the unit");
    return false;
  }
  if (stop == message.end)
    return true;
  dissection.fail(stop, unit.tagged->name,
                  "the client's decoder stops here, " +
                      byteCount(static_cast<std::size_t>(message.end - stop)) + " before the end of the message");
  return false;
}

bool dumpKnownUnit(Dissection& dissection, const UnitLayout& unit, const std::uint8_t* body, std::int32_t length,
                   Extent message) {
  if (!checkCountedLength(dissection, unit, body, length, message))
    return false;
  // With a length of 11 the counted part ends at body + 13; a search request's fixed fields fill
  // body + 3 up to there and leave no room for tagged ones.
  const Extent counted{body + kLengthBytes + length, "counted part"};
  const std::uint8_t* tagged = nullptr;
  const std::uint8_t* position =
      dumpCountedPart(dissection, unit, body + kLengthBytes + kPduTypeBytes, counted, tagged);
  if (position != nullptr)
    position = dumpTrailer(dissection, unit, tagged, counted, message);
  if (position == nullptr)
    return false;
  // The walk can succeed and still leave bytes over, for example behind a unit that has no
  // trailer; these count as a failure.
  if (position != message.end) {
    dissection.fail(position, unit.tagged->name,
                    byteCount(static_cast<std::size_t>(message.end - position)) + " after the end of the unit");
    return false;
  }
  return checkVerdict(dissection, unit, body, message);
}

}  // namespace

bool dumpUnit(Dissection& dissection, const std::uint8_t* body, const std::uint8_t* end) {
  const Extent message{end, "message"};
  // Guards the two decoding calls below, which need the length and the PDU type byte to be
  // present.
  if (end - body < kLengthBytes + kPduTypeBytes) {
    dissection.fail(body, "", "a body of " + byteCount(static_cast<std::size_t>(end - body)) + " cannot hold a unit");
    return false;
  }
  std::int32_t length = 0;
  std::int32_t pduType = 0;
  // The inner call decodes the length and yields the position behind it, where the PDU type is
  // then read.
  decodePduType(pduType, decodeFixedInt(length, kLengthBytes, body, end), end);
  const UnitLayout* unit = findUnit(pduType);
  if (unit == nullptr) {
    dissection.fail(body + kLengthBytes, "", "unknown PDU type " + std::to_string(pduType));
    return false;
  }
  dissection.line(body, unit->tagged->name);
  Indent indent(dissection.printer());
  // Both values are printed before the length is checked, so they can be seen even when the unit
  // turns out to be malformed.
  dissection.field(body, "length", std::to_string(length));
  dissection.field(body + kLengthBytes, "PDU type", std::to_string(pduType));
  return dumpKnownUnit(dissection, *unit, body, length, message);
}

}  // namespace ferret::dump
