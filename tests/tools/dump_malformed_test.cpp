// Malformed input: every cut of every kind of message, and one case of each
// thing that can be wrong, reported with its offset and exit status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/dump_messages.h"
#include "tools/ferret_dump/unit_verdict.h"

namespace ferret::dump::testing {
namespace {

// The functions are called only inside the tests. The lambda supplies the size that
// retrievalResponseBody needs: 300 does not fit in one byte, so cuts also fall inside a longer
// length field, yet the body stays small enough to try every cut.
const std::vector<std::function<Bytes()>> kBodies = {
    initializeRequestBody, initializeResponseBody, searchRequestBody,
    retrievalRequestBody,  searchResponseBody,     [] { return retrievalResponseBody(300); },
};

// Counts line feeds, so a last line without one is not counted. A result of 1 therefore also shows
// that the report ends its line.
std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DumpMalformedTest, AStreamCutAnywhereIsReportedOnce) {
  for (const auto& makeBody : kBodies) {
    const std::string stream = frame(makeBody());
    // Starts at 1 because an empty stream is sound, and stops before the full size, which is no
    // cut. The lengths in between cover cuts in the header as well as in the body.
    for (std::size_t length = 1; length < stream.size(); ++length) {
      const DumpRun run = runDump(stream.substr(0, length));
      // ASSERT and not EXPECT: one fault would otherwise be reported again for a great many cuts.
      ASSERT_EQ(run.status, kExitMalformed) << "cut at " << length;
      ASSERT_EQ(run.err.rfind("offset ", 0), 0u) << run.err;
      ASSERT_EQ(lineCount(run.err), 1u) << run.err;
    }
  }
}

// A body cut short behind a header that announces the shorter length: the
// walk meets every cut inside every field. Its verdict must be the codec's.
TEST(DumpMalformedTest, ABodyCutAnywhereGetsTheCodecsVerdict) {
  for (const auto& makeBody : kBodies) {
    const Bytes body = makeBody();
    // Taken from the full body, since cuts of 0, 1 and 2 bytes no longer contain the PDU type.
    const std::int32_t pduType = body[2];
    for (std::size_t length = 0; length < body.size(); ++length) {
      const Bytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
      const DumpRun run = runDump(frame(cut));
      const std::uint8_t* stop = decodeWithCodec(pduType, cut.data(), cut.data() + cut.size());
      // The codec must also have used every byte, because bytes left after the unit are malformed
      // for the dump. The null test is needed for the empty cut: data() of an empty vector may be
      // null, and a failed decode would then compare equal to the end.
      const bool codecAccepts = stop != nullptr && stop == cut.data() + cut.size();
      ASSERT_EQ(run.status, codecAccepts ? kExitSound : kExitMalformed) << "PDU " << pduType << " cut at " << length
                                                                        << ": " << run.err;
      if (!codecAccepts) {
        ASSERT_EQ(run.err.rfind("offset ", 0), 0u) << run.err;
      }
    }
  }
}

TEST(DumpMalformedTest, AnEmptyStreamPrintsNothing) {
  const DumpRun run = runDump("");
  EXPECT_EQ(run.status, kExitSound);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

// The counted part of a SearchResponse (status 1, five records) and of a
// SearchRequest (the client's bounds), for bodies made by hand.
const std::string kResponseCounted = "00 0B 17 01 00 00 05 00 00 05 00 00 00";
// As in kResponseCounted, two length bytes come before 11 counted ones, 13 in all. Behind the
// 25-byte header a trailer added to either string starts at offset 38 and its contents at 40.
const std::string kRequestCounted = "00 0B 16 00 00 1E 00 13 88 00 00 1E 01";
// Here 14 bytes are counted, 16 with the length, so the trailer starts at offset 41 and its
// contents at 43. The query type "1" at the end makes the query, tag 21, the expected trailer.
const std::string kRetrievalCounted = "00 0E 16 00 00 0A 00 00 10 00 00 0F 01 14 01 31";

struct MalformedCase {
  const char* name;
  std::string body;     // hex
  std::string failure;  // the line on standard error
};

// The table must stay below the strings it is built from, as objects in one source file are
// initialized in order. Offsets count from the start of the stream and name the start of the
// faulty item, not the byte where it overruns. In TypeListPastItsLength the list's contents start
// at 46 and end at 49; the field at 46 has 3 bytes of tag and length and 4 of data, so it ends at
// 53, 4 bytes too far.
const MalformedCase kMalformedCases[] = {
    {"EmptyBody", "", "offset 25 (0x19): a body of 0 bytes cannot hold a unit"},
    {"UnknownPduType", "00 01 2A", "offset 27 (0x1b): unknown PDU type 42"},
    {"CountedPartPastTheMessage", "00 20 17 01 00 00 05 00 00 05 00 00 00",
     "offset 25 (0x19): SearchResponse: the counted part (32 bytes) runs past the end of the message by 21 bytes"},
    {"CountedPartWithoutFixedFields", "00 03 17 01 00 00",
     "offset 25 (0x19): SearchResponse: the counted part (3 bytes) is too short for the PDU type and the fixed "
     "fields (11 bytes)"},
    {"UnknownTagInTheCountedPart", "00 0D 17 01 00 00 05 00 00 05 00 00 00 1C 00 63 00",
     "offset 38 (0x26): SearchResponse: unknown tag 28"},
    {"FieldPastTheCountedPart", "00 0E 17 01 00 00 05 00 00 05 00 00 00 1A 02 00 63 00",
     "offset 38 (0x26): SearchResponse: field (tag 26, 2 bytes) runs past the end of the counted part by 1 byte"},
    {"MissingTrailer", kResponseCounted,
     "offset 38 (0x26): SearchResponse: the message ends without its SearchResponseInfo trailer"},
    {"WrongTrailer", kResponseCounted + "15 00",
     "offset 38 (0x26): SearchResponse: the trailer has tag 21, not 99 (SearchResponseInfo)"},
    {"UnknownTagInSearchResponseInfo", kResponseCounted + "63 03 81 1C 00",
     "offset 40 (0x28): SearchResponseInfo: unknown tag 156"},
    {"FieldPastItsRecord", kResponseCounted + "63 06 81 16 03 7B 05 41",
     "offset 43 (0x2b): DocumentHeader: field (tag 123, 5 bytes) runs past the end of the DocumentHeader by 4 "
     "bytes"},
    {"TagRunsPastItsRecord", kResponseCounted + "63 01 81",
     "offset 40 (0x28): SearchResponseInfo: field tag runs past the end of the SearchResponseInfo"},
    {"TypeListPastItsLength", kResponseCounted + "63 0A 81 16 07 81 04 03 81 05 04 41",
     "offset 46 (0x2e): DocumentHeader: field (tag 133, 4 bytes) runs past the end of the type list by 4 bytes"},
    {"BytesAfterTheUnit", kResponseCounted + "63 00 FF",
     "offset 40 (0x28): SearchResponse: 1 byte after the end of the unit"},
    {"DiagnosticTooShort", kResponseCounted + "63 05 1C 00 02 30 32",
     "offset 40 (0x28): diagnostic: diagnostic length 2 is below 3"},
    {"DiagnosticPastItsRecord", kResponseCounted + "63 06 1C 00 07 30 32 62",
     "offset 40 (0x28): diagnostic: diagnostic (7 bytes and its terminator) runs past the end of the "
     "SearchResponseInfo by 5 bytes"},
    {"UnknownChunkType", kRequestCounted + "63 06 6B 01 AA 64 01 04",
     "offset 43 (0x2b): DocumentReference: unknown chunk type 4"},
    {"MissingChunkEnd", kRequestCounted + "63 09 6B 01 AA 64 01 01 6C 01 00",
     "offset 49 (0x31): DocumentReference: end is missing at the end of the SearchInfo"},
    {"UnknownTermTag", kRetrievalCounted + "15 02 2F 00", "offset 43 (0x2b): query: unknown term tag 47"},
    {"AttributeTermWithoutValue", kRetrievalCounted + "15 02 2C 00",
     "offset 43 (0x2b): query: attribute term without its value field"},
    {"SearchInfoForARetrieval", kRetrievalCounted + "63 00",
     "offset 41 (0x29): SearchRequest: the trailer has tag 99, not 21 (query)"},
    {"InitializeResponseWithoutSizes", "00 06 15 01 03 01 80 04",
     "offset 32 (0x20): InitializeResponse: length of field (tag 4) runs past the end of the counted part"},
};

class DumpMalformedCaseTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(DumpMalformedCaseTest, ReportsWhereAndWhat) {
  // frame writes a header that fits the bytes given, so the fault lies in the body alone.
  const DumpRun run = runDump(frame(unhex(GetParam().body)));
  EXPECT_EQ(run.status, kExitMalformed);
  // Comparing the whole text also catches a second report caused by the first fault.
  EXPECT_EQ(run.err, GetParam().failure + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryFault, DumpMalformedCaseTest, ::testing::ValuesIn(kMalformedCases),
                         [](const ::testing::TestParamInfo<MalformedCase>& test) { return std::string(test.param.name); });

TEST(DumpMalformedTest, AHeaderWithoutALengthEndsTheDump) {
  // Exactly one header's worth of bytes without a digit, then a sound message. With no length
  // there is no telling where the next message starts, so the second one must not appear in the
  // output.
  const DumpRun run = runDump(std::string(25, 'x') + frame(initializeRequestBody()));
  EXPECT_EQ(run.status, kExitMalformed);
  EXPECT_EQ(run.err,
            "offset 0 (0x0): transport header: the length field holds no digit; the stream cannot be followed\n");
  EXPECT_EQ(run.out.find("message 2"), std::string::npos);
}

TEST(DumpMalformedTest, AHugeLengthIsNotRead) {
  std::string stream = frame(initializeRequestBody());
  // The length is the first ten characters of the header; ten replace ten, so nothing after it
  // moves. The number is too large for 32 bits, and the report gives the largest signed 32-bit
  // value, 2147483647, instead.
  stream.replace(0, 10, "9999999999");
  const DumpRun run = runDump(stream);
  EXPECT_EQ(run.status, kExitMalformed);
  EXPECT_EQ(run.err, "offset 0 (0x0): transport header: a body of 2147483647 bytes is more than the dump reads "
                     "(16777216)\n");
}

TEST(DumpMalformedTest, ALargeLengthWithoutItsBytesIsACutStream) {
  std::string stream = frame(initializeRequestBody());
  // Ten million is below the limit of 16777216, so the length is accepted and the missing bytes
  // are what gets reported. The 78 bytes present are the whole body: 2 length bytes and the 76
  // they count.
  stream.replace(0, 10, "0010000000");
  const DumpRun run = runDump(stream);
  EXPECT_EQ(run.status, kExitMalformed);
  EXPECT_EQ(run.err, "offset 25 (0x19): the stream ends inside the message body (78 of 10000000 bytes)\n");
}

TEST(DumpMalformedTest, TheMessageAfterAMalformedOneIsStillDumped) {
  // The first message takes 25 + 3 = 28 bytes, hence the offset of the second. Its header gives a
  // usable length, so the dump can step over the bad body; the exit status still reports the fault
  // after a sound message.
  const DumpRun run = runDump(frame(unhex("00 01 2A")) + frame(searchResponseBody()));
  EXPECT_EQ(run.status, kExitMalformed);
  EXPECT_EQ(run.err, "offset 27 (0x1b): unknown PDU type 42\n");
  EXPECT_NE(run.out.find("message 2 (offset 28)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("        headline: \"cats\\tand\\ndogs\\x01\"\n"), std::string::npos) << run.out;
}

TEST(DumpMalformedTest, ARefusalIsNotMalformed) {
  Bytes body = initializeResponseBody();
  // Only the value changes and the structure stays sound, so the status must be kExitSound. Byte 3
  // comes right after the two length bytes and the PDU type.
  body[3] = 0x02;  // the result byte: only 1 accepts
  const DumpRun run = runDump(frame(body));
  EXPECT_EQ(run.status, kExitSound) << run.err;
  EXPECT_NE(run.out.find("    result: false (byte 0x02)\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ferret::dump::testing
