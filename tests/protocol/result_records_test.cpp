/*
 * Checks the byte encoding of result records and response infos in both directions, against
 * hand-written hex and against its own output. Encoders take a position and a SpaceLeft budget and
 * return null on overflow; decoders take a begin and end and return the position after the record,
 * or null. The malformed tables feed the decoders damaged bytes, while RecordCodec hides the
 * record type so that one loop can round-trip and truncate each sample. Records are raw pointers
 * owned by the test, so each one built or decoded is released by hand, after the last use of it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/result_records.h"
#include "protocol/type_list.h"
#include "tests/protocol/result_record_fixtures.h"

namespace ferret {
namespace {

using namespace testing_bytes;

// A header with id 0A 0B, score 1000, length 5120, types (TEXT), headline cats.
const char* const kHeaderWire =
    "81 16 1C 74 02 0A 0B 76 02 03 E8 78 02 14 00 81 04 07 81 05 04 54 45 58 54 7B 04 63 61 74 73";
// Diagnostics are framed unlike the other records: a fixed two-byte length, then a closing 1D that
// the length leaves out. Here 00 07 covers the code "02" (2), the text "busy" (4) and the flag 01
// (1), so the whole takes 3 + 7 + 1 = 11 bytes.
const char* const kDiagnosticWire = "1C 00 07 30 32 62 75 73 79 01 1D";
// Tag 81 19 is 1 * 128 + 25 = 153. Its 9 content bytes are a four-byte id field and a five-byte
// field 7F that holds "abc".
const char* const kDocumentTextWire = "81 19 09 74 02 0A 0B 7F 03 61 62 63";

// The record whose encoding is kHeaderWire. The id, the type list and the headline go into the
// header, so callers release only the header.
DocumentHeader* exampleHeader() {
  // -1 marks a number as absent and null marks a text as absent; neither leaves a byte on the
  // wire. 1000 travels as 03 E8 and 5120 as 14 00, which gives content of 4 + 4 + 4 + 10 + 6 = 28
  // bytes, the 1C in kHeaderWire.
  return buildDocumentHeader(anyOf({0x0A, 0x0B}), -1, 1000, -1, 5120, -1, textList({"TEXT"}), nullptr, nullptr,
                             textCopy("cats"), nullptr);
}

// Decodes wire and expects the decoder to stop exactly at its end. The expectation is not fatal,
// so a failed decode still returns, with null, and callers that read fields assert on that first.
// The record outlives the input, so it may not point into it; the caller releases it.
template <typename Record, typename Decode>
Record* decodeWhole(Decode decode, const Bytes& wire) {
  ExactInput input(wire);
  Record* record = nullptr;
  const std::uint8_t* end = decode(record, input.begin(), input.end());
  EXPECT_EQ(end, input.end());
  return record;
}

// --- exact bytes ------------------------------------------------------------

struct EncodeCase {
  const char* name;
  // One signature for record, type list and response info encoders, so one loop can run them. The
  // lambdas stored here capture the samples by reference and have to run before these are
  // released.
  std::function<std::uint8_t*(std::uint8_t*, SpaceLeft&)> encode;
  const char* wire;
};

// Pins the difference between absent and empty. A header with no fields still writes its tag and a
// zero length, 81 16 00, and an empty type list writes 81 04 00, but a null type list succeeds
// with no bytes at all.
TEST(ResultRecordEncoding, WritesTheDocumentedBytes) {
  DocumentHeader* header = exampleHeader();
  DocumentHeader* bare = emptyDocumentHeader();
  char** textAndPs = textList({"TEXT", "PS"});
  char** noTypes = textList({});
  SearchResponseInfo* textOnly =
      buildSearchResponseInfo(textCopy("hi"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  SearchResponseInfo* diagnosticOnly = buildSearchResponseInfo(
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, listOf({buildDiagnosticRecord(1, "02", "busy")}));
  // In the two-type case the list length 0C is 7 bytes for TEXT plus 5 for PS, as each type
  // carries its own tag 81 05 and length. In the last case 63 0B wraps the 11 bytes of the
  // diagnostic, its closing 1D included.
  const EncodeCase cases[] = {
      {"document header", [&](auto* p, auto& s) { return encodeResultRecord(header, p, s); }, kHeaderWire},
      {"header with every field absent", [&](auto* p, auto& s) { return encodeResultRecord(bare, p, s); },
       "81 16 00"},
      {"type list TEXT, PS", [&](auto* p, auto& s) { return encodeTypeList(textAndPs, p, s); },
       "81 04 0C 81 05 04 54 45 58 54 81 05 02 50 53"},
      {"empty type list", [&](auto* p, auto& s) { return encodeTypeList(noTypes, p, s); }, "81 04 00"},
      {"null type list", [&](auto* p, auto& s) { return encodeTypeList(nullptr, p, s); }, ""},
      {"response text", [&](auto* p, auto& s) { return encodeSearchResponseInfo(textOnly, p, s); },
       "63 04 73 02 68 69"},
      {"response diagnostic", [&](auto* p, auto& s) { return encodeSearchResponseInfo(diagnosticOnly, p, s); },
       "63 0B 1C 00 07 30 32 62 75 73 79 01 1D"},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto wire = encodeToBytes(c.encode);
    ASSERT_TRUE(wire.has_value());
    EXPECT_EQ(hex(*wire), c.wire);
  }
  releaseResultRecord(header);
  releaseResultRecord(bare);
  releaseTypeList(textAndPs);
  releaseTypeList(noTypes);
  releaseSearchResponseInfo(textOnly);
  releaseSearchResponseInfo(diagnosticOnly);
}

TEST(ResultRecordEncoding, DocumentTextOf27000BytesGetsAThreeByteLength) {
  // Lengths hold seven bits per byte, so three bytes are needed from 16384 on. 27000 is 1 * 16384
  // + 82 * 128 + 120, which gives 81 D2 78.
  const Bytes content(27000, 'x');
  DocumentText* text = buildDocumentText(nullptr, -1, anyOf(content));
  SpaceLeft spaceLeft = kMessageRoom;
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeResultRecord(text, p, s); }, spaceLeft);
  ASSERT_TRUE(wire.has_value());
  // 81 19, content 27004 bytes (81 D2 7C), then 7F with 27000 (81 D2 78):
  // one byte more than the 4-byte reserve, charged when the field is closed.
  ASSERT_EQ(wire->size(), 27009u);
  EXPECT_EQ(hex(Bytes(wire->begin(), wire->begin() + 9)), "81 19 81 D2 7C 7F 81 D2 78");
  // The budget has to fall by exactly the bytes written, 2 + 3 + 27004 = 27009, even though the
  // header outgrew its reserve. An uncharged byte would let later fields run past the real buffer.
  EXPECT_EQ(spaceLeft, kMessageRoom - 27009);
  DocumentText* decoded = decodeWhole<DocumentText>(decodeResultRecord<DocumentText>, *wire);
  expectSame(decoded, text);
  releaseResultRecord(decoded);
  releaseResultRecord(text);
}

// A compound record needs one byte beyond what it writes: closing it with
// SpaceLeft at 0 is an overflow.
TEST(ResultRecordEncoding, OverflowAtEverySpaceBelowTheNeedFails) {
  // The 31-byte header needs a budget of 33: 4 reserved for tag and length, 28 of content and one
  // left over when the record is closed. A budget of 32 reaches 0 at that point and fails although
  // the bytes would fit.
  DocumentHeader* header = exampleHeader();
  constexpr SpaceLeft kNeeded = 4 + 28 + 1;  // reserve, content, one to spare
  for (SpaceLeft room = 0; room < kNeeded; ++room) {
    // Only the budget shrinks; the buffer behind it keeps its full 30000 bytes. The failure
    // therefore has to come from the SpaceLeft accounting, and it leaves the budget at 0.
    SpaceLeft spaceLeft = room;
    EXPECT_FALSE(encodeToBytes([&](auto* p, auto& s) { return encodeResultRecord(header, p, s); }, spaceLeft))
        << "room " << room;
    EXPECT_EQ(spaceLeft, 0);
  }
  SpaceLeft spaceLeft = kNeeded;
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeResultRecord(header, p, s); }, spaceLeft);
  ASSERT_TRUE(wire.has_value());
  EXPECT_EQ(wire->size(), 31u);
  // Tag and length took 3 of the 4 reserved bytes and the unused one is given back, so 33 - 31 = 2
  // remain.
  EXPECT_EQ(spaceLeft, 2);
  releaseResultRecord(header);
}

// Null is what a failed encoder returns, so passing it on lets encoders be chained with a single
// check at the end. The budget is ample here, which leaves the position as the only reason for the
// null result.
TEST(ResultRecordEncoding, NullPositionPropagates) {
  SearchResponseInfo* info = fullSearchResponseInfo();
  SpaceLeft spaceLeft = kMessageRoom;
  EXPECT_EQ(encodeSearchResponseInfo(info, nullptr, spaceLeft), nullptr);
  releaseSearchResponseInfo(info);
}

// The tags of a compound field: its own, then those of its nested fields in
// the order written.
template <ResultRecord Record>
std::vector<std::uint32_t> writtenTags(Record* record) {
  auto wire = encodeToBytes([&](auto* p, auto& s) { return encodeResultRecord(record, p, s); });
  // Takes over the record: the wire no longer depends on it, so callers can pass a freshly built
  // sample without keeping it.
  releaseResultRecord(record);
  std::vector<std::uint32_t> tags;
  if (!wire.has_value())
    return tags;
  const std::uint8_t* position = wire->data();
  const std::uint8_t* end = position + wire->size();
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  // The outer length is read but not skipped, so the walk steps into the content. Nested fields
  // are skipped by their length, which is why the type fields inside list 132 do not show up as
  // tags of their own.
  position = decodeFieldHeader(tag, length, position, end);
  tags.push_back(tag);
  while (position != nullptr && position < end) {
    position = decodeFieldHeader(tag, length, position, end);
    // The tag is stored even when the header could not be read. The position is then null and the
    // loop ends, so broken content shows as a wrong tag list and not as an endless walk.
    tags.push_back(tag);
    if (position != nullptr)
      position += length;
  }
  return tags;
}

TEST(ResultRecordEncoding, EachKindWritesItsTagAndItsFieldsInTheDocumentedOrder) {
  using Tags = std::vector<std::uint32_t>;
  // The order on the wire is not numeric: 131 and 132 come before 121. A long header repeats the
  // same sequence under tag 152 and appends 128, 129 and 130.
  const Tags header = {150, 116, 117, 118, 119, 120, 131, 132, 121, 122, 123, 124};
  Tags longHeader = header;
  longHeader[0] = 152;
  longHeader.insert(longHeader.end(), {128, 129, 130});
  EXPECT_EQ(writtenTags(fullDocumentHeader(1)), header);
  EXPECT_EQ(writtenTags(fullShortDocumentHeader(1)), (Tags{151, 116, 117, 118, 119, 120, 131}));
  EXPECT_EQ(writtenTags(fullLongDocumentHeader(1)), longHeader);
  EXPECT_EQ(writtenTags(fullDocumentText(1)), (Tags{153, 116, 117, 127}));
  EXPECT_EQ(writtenTags(fullDocumentHeadline(1)), (Tags{154, 116, 117, 121, 122, 123, 124}));
  EXPECT_EQ(writtenTags(fullDocumentExtras(1)), (Tags{155, 116, 117, 128, 129, 130}));
}

// --- decoding examples ------------------------------------------------------

TEST(ResultRecordDecoding, DocumentHeaderLeavesAbsentFieldsAbsent) {
  DocumentHeader* header = decodeWhole<DocumentHeader>(decodeResultRecord<DocumentHeader>, unhex(kHeaderWire));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(hex(bytesOf(header->documentId)), "0A 0B");
  EXPECT_EQ(header->score, 1000);
  EXPECT_EQ(header->documentLength, 5120);
  ASSERT_EQ(listLength(header->types), 1u);
  EXPECT_STREQ(header->types[0], "TEXT");
  EXPECT_STREQ(header->headline, "cats");
  // Zero is a valid number, so an absent one reads as -1 and not as 0. Absent texts read as null,
  // which keeps them apart from empty ones.
  EXPECT_EQ(header->number117, -1);
  EXPECT_EQ(header->number119, -1);
  EXPECT_EQ(header->number131, -1);
  EXPECT_EQ(header->text121, nullptr);
  EXPECT_EQ(header->text122, nullptr);
  EXPECT_EQ(header->text124, nullptr);
  releaseResultRecord(header);
}

TEST(ResultRecordDecoding, TypeListReadsBackBothTypes) {
  const Bytes wire = unhex("81 04 0C 81 05 04 54 45 58 54 81 05 02 50 53");
  ExactInput input(wire);
  char** types = nullptr;
  EXPECT_EQ(decodeTypeList(types, input.begin(), input.end()), input.end());
  ASSERT_EQ(listLength(types), 2u);
  EXPECT_STREQ(types[0], "TEXT");
  EXPECT_STREQ(types[1], "PS");
  releaseTypeList(types);
}

// An empty list and an absent one both read as null, so the distinction the encoder makes (81 04
// 00 or nothing) is lost on the way back. Code that uses decoded types has to accept null for "no
// types".
TEST(ResultRecordDecoding, EmptyTypeListReadsAsNull) {
  DocumentHeader* header = decodeWhole<DocumentHeader>(decodeResultRecord<DocumentHeader>, unhex("81 16 03 81 04 00"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->types, nullptr);
  releaseResultRecord(header);
}

// The nested type fields carry a tag of their own, which may not leak into the field that follows.
// In a full header 121 comes right after the list; the 7A here is 122, so it would land in text121
// if the slot were taken from the order instead of the tag.
TEST(ResultRecordDecoding, TextAfterTheTypeListKeepsItsOwnTag) {
  DocumentHeader* header =
      decodeWhole<DocumentHeader>(decodeResultRecord<DocumentHeader>, unhex("81 16 0E 81 04 07 81 05 04 54 45 58 54 7A 02 68 69"));
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->text122, "hi");
  EXPECT_EQ(header->text121, nullptr);
  EXPECT_EQ(listLength(header->types), 1u);
  releaseResultRecord(header);
}

// The last value wins for texts and lists alike. Both lists hold one empty type (81 05 00), so a
// length of 1 shows that the second list replaced the first and was not appended to it.
TEST(ResultRecordDecoding, RepeatedFieldReplacesTheEarlierValue) {
  DocumentHeader* header = decodeWhole<DocumentHeader>(
      decodeResultRecord<DocumentHeader>, unhex("81 16 12 7B 01 61 81 04 03 81 05 00 7B 01 62 81 04 03 81 05 00"));
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->headline, "b");
  EXPECT_EQ(listLength(header->types), 1u);
  releaseResultRecord(header);
}

// The field walk looks first at the slot after the last match: fields in
// reverse table order must still each reach their own slot.
TEST(ResultRecordDecoding, FieldsInReverseOrderReachTheirSlots) {
  DocumentHeader* header = decodeWhole<DocumentHeader>(
      decodeResultRecord<DocumentHeader>, unhex("81 16 0D 7C 01 64 7B 01 63 76 01 05 74 02 69 64"));
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header->text124, "d");
  EXPECT_STREQ(header->headline, "c");
  EXPECT_EQ(header->score, 5);
  ASSERT_NE(header->documentId, nullptr);
  EXPECT_EQ(hex(bytesOf(header->documentId)), "69 64");
  EXPECT_EQ(header->text121, nullptr);
  EXPECT_EQ(header->number117, kAbsentNumber);
  releaseResultRecord(header);
}

TEST(ResultRecordDecoding, ResponseInfoSortsRecordsIntoTheirLists) {
  // The info length 55 is 85 bytes: 31 for each of the two headers, 11 for the diagnostic and 12
  // for the document text. The kinds are interleaved, so each has to be sorted by its tag and not
  // by its place.
  const Bytes wire = concat(
      {unhex("63 55"), unhex(kHeaderWire), unhex(kDiagnosticWire), unhex(kDocumentTextWire), unhex(kHeaderWire)});
  SearchResponseInfo* info = decodeWhole<SearchResponseInfo>(decodeSearchResponseInfo, wire);
  ASSERT_NE(info, nullptr);
  DocumentHeader* header = exampleHeader();
  ASSERT_EQ(listLength(info->headers), 2u);
  expectSame(info->headers[0], header);
  expectSame(info->headers[1], header);
  ASSERT_EQ(listLength(info->diagnostics), 1u);
  EXPECT_STREQ(info->diagnostics[0]->code, "02");
  EXPECT_STREQ(info->diagnostics[0]->text, "busy");
  EXPECT_EQ(info->diagnostics[0]->flag, 1);
  ASSERT_EQ(listLength(info->texts), 1u);
  EXPECT_EQ(hex(bytesOf(info->texts[0]->documentText)), "61 62 63");
  EXPECT_EQ(info->text, nullptr);
  EXPECT_EQ(info->shortHeaders, nullptr);
  EXPECT_EQ(info->longHeaders, nullptr);
  EXPECT_EQ(info->headlines, nullptr);
  EXPECT_EQ(info->extras, nullptr);
  releaseResultRecord(header);
  releaseSearchResponseInfo(info);
}

// --- malformed input --------------------------------------------------------

struct MalformedCase {
  const char* name;
  const char* wire;
};

// Each case is complete as bytes but wrong inside; several leave valid bytes
// after the record so that only the record's own bounds can catch them.
const MalformedCase kMalformedHeaders[] = {
    {"tag the header does not know", "81 16 02 7F 00"},
    {"unknown tag after the last slot's field", "81 16 05 7C 01 61 7F 00"},
    {"diagnostic inside a header", "81 16 0B 1C 00 07 30 32 62 75 73 79 01 1D"},
    {"type list longer than the record", "81 16 0A 81 04 0C 81 05 04 54 45 58 54 81 05 02 50 53"},
    {"type field longer than its list", "81 16 0A 81 04 03 81 05 04 54 45 58 54"},
    {"stray byte inside the type list", "81 16 0B 81 04 08 81 05 04 54 45 58 54 00"},
    {"type list length past the record", "81 16 03 81 04 85 7B 01 61"},
    {"field longer than the record", "81 16 03 7B 04 63 61 74 73"},
    {"record longer than the message", "81 16 1D 74 02 0A 0B"},
    {"nothing but a tag", "81 16"},
    {"unfinished var-int tag", "81"},
};

// The bounds must nest: type within list, list within record, record within message. In "type
// field longer than its list" the list claims 3 bytes, just the header 81 05 04, while the four
// letters lie inside the record but outside the list. In "type list length past the record" the
// byte 85 announces a further length byte that the record no longer holds.
TEST(ResultRecordDecoding, MalformedHeadersFail) {
  for (const MalformedCase& c : kMalformedHeaders) {
    SCOPED_TRACE(c.name);
    ExactInput input(unhex(c.wire));
    DocumentHeader* header = nullptr;
    EXPECT_EQ(decodeResultRecord(header, input.begin(), input.end()), nullptr);
    // A failed decode hands nothing out, so there is nothing to release here; fields read before
    // the fault are the decoder's to free.
    EXPECT_EQ(header, nullptr);
  }
}

// Tag 156 (81 1C) is one past the last record kind, 155. A diagnostic needs at least 3 bytes, a
// two-byte code and the flag, so length 00 02 is refused while 00 03 in the second case is a good
// one with empty text. That case fails only at its last field, after a text and a diagnostic have
// been built.
const MalformedCase kMalformedInfos[] = {
    {"field with tag 156", "63 03 81 1C 00"},
    {"unknown tag after good records", "63 0E 73 02 68 69 1C 00 03 30 32 01 1D 81 1C 00"},
    {"header that fails", "63 05 81 16 02 7F 00"},
    {"diagnostic past the end of the info", "63 05 1C 00 07 30 32 62 75 73 79 01 1D"},
    {"diagnostic shorter than its code", "63 05 1C 00 02 30 1D"},
    {"text past the end of the info", "63 03 73 02 68 69"},
    {"info longer than the message", "63 10 73 02 68 69"},
};

TEST(ResultRecordDecoding, MalformedResponseInfosFail) {
  for (const MalformedCase& c : kMalformedInfos) {
    SCOPED_TRACE(c.name);
    ExactInput input(unhex(c.wire));
    SearchResponseInfo* info = nullptr;
    EXPECT_EQ(decodeSearchResponseInfo(info, input.begin(), input.end()), nullptr);
    EXPECT_EQ(info, nullptr);
  }
}

// --- round trips and truncation ---------------------------------------------

/// One record: its encoding, a decode of given bytes that releases what it
/// got, and a check of decode(encode(x)) == x.
struct RecordCodec {
  std::string name;
  std::function<std::optional<Bytes>()> encode;
  std::function<const std::uint8_t*(const std::uint8_t*, const std::uint8_t*)> decodeAndRelease;
  std::function<void(const Bytes&)> expectDecodesBack;
  // Frees the sample. The other functions share its raw pointer, and copying a codec does not copy
  // the record, so this is called once and last.
  std::function<void()> release;
};

// Hides the record type behind std::function. The lambdas capture by value because they outlive
// this call; what they copy is the record pointer and the three functions.
template <typename Record, typename Encode, typename Decode, typename Release>
RecordCodec codecFor(std::string name, Record* record, Encode encode, Decode decode, Release release) {
  return RecordCodec{std::move(name),
                     [=] { return encodeToBytes([=](auto* p, auto& s) { return encode(record, p, s); }); },
                     [=](const std::uint8_t* begin, const std::uint8_t* end) {
                       Record* decoded = nullptr;
                       // Used on cut input as well, where decoded stays null and release is handed
                       // that null. The returned position serves only for a null check, since the
                       // input may be gone by the time it is read.
                       const std::uint8_t* after = decode(decoded, begin, end);
                       EXPECT_EQ(after == nullptr, decoded == nullptr);
                       release(decoded);
                       return after;
                     },
                     [=](const Bytes& wire) {
                       Record* decoded = decodeWhole<Record>(decode, wire);
                       expectSame(decoded, record);
                       release(decoded);
                     },
                     [=] { release(record); }};
}

// The codec of a result record kind: the one template instantiated for Record.
template <ResultRecord Record>
RecordCodec codecFor(std::string name, Record* record) {
  return codecFor(std::move(name), record, encodeResultRecord<Record>, decodeResultRecord<Record>,
                  releaseResultRecord<Record>);
}

// Builds every sample anew on each call, so the caller has to go through the list and release each
// entry. Full samples cover each field being present and empty ones cover each being absent; the
// response info brings in the diagnostics, which have no codec of their own here.
std::vector<RecordCodec> allRecordCodecs() {
  return {
      codecFor("full header", fullDocumentHeader(1)),
      codecFor("empty header", emptyDocumentHeader()),
      codecFor("full short header", fullShortDocumentHeader(1)),
      codecFor("empty short header", emptyShortDocumentHeader()),
      codecFor("full long header", fullLongDocumentHeader(1)),
      codecFor("empty long header", emptyLongDocumentHeader()),
      codecFor("full text", fullDocumentText(1)),
      codecFor("empty text", emptyDocumentText()),
      codecFor("full headline", fullDocumentHeadline(1)),
      codecFor("empty headline", emptyDocumentHeadline()),
      codecFor("full extras", fullDocumentExtras(1)),
      codecFor("empty extras", emptyDocumentExtras()),
      codecFor("full response info", fullSearchResponseInfo(), encodeSearchResponseInfo, decodeSearchResponseInfo,
               releaseSearchResponseInfo),
      codecFor("empty response info", emptySearchResponseInfo(), encodeSearchResponseInfo, decodeSearchResponseInfo,
               releaseSearchResponseInfo),
  };
}

TEST(ResultRecordRoundTrip, DecodeOfEncodeGivesTheRecordBack) {
  for (const RecordCodec& codec : allRecordCodecs()) {
    SCOPED_TRACE(codec.name);
    auto wire = codec.encode();
    ASSERT_TRUE(wire.has_value());
    codec.expectDecodesBack(*wire);
    codec.release();
  }
}

// Each record states its length up front, so a prefix has to be refused at any cut, be it inside a
// tag, a length or a value. Lengths start at 0 to include empty input.
TEST(ResultRecordRoundTrip, EveryCutOfAValidRecordFails) {
  for (const RecordCodec& codec : allRecordCodecs()) {
    SCOPED_TRACE(codec.name);
    auto wire = codec.encode();
    ASSERT_TRUE(wire.has_value());
    for (std::size_t length = 0; length < wire->size(); ++length) {
      ExactInput input(*wire, length);
      EXPECT_EQ(codec.decodeAndRelease(input.begin(), input.end()), nullptr) << "cut at " << length;
    }
    codec.release();
  }
}

}  // namespace
}  // namespace ferret
