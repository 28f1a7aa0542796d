// The trees ferret-dump prints for each kind of unit, built with the codec's
// encoders: every field by name, texts quoted and escaped, byte strings in
// hex, absent fields left out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/dump_messages.h"

namespace ferret::dump::testing {
namespace {

/// The lines every message starts with: its number and the client's header.
std::string headerLines(std::size_t length) {
  // The fields of a 25-byte header: 10 for the length, 1 for the type, 1 for the version, 10 for
  // the padded server name and 1 for each of the last three. The length is expected without
  // leading zeros. Number and offset are fixed, so this fits only the first message of a stream.
  return "message 1 (offset 0)\n"
         "  transport header\n"
         "    length: " + std::to_string(length) + "\n"
         "    type: \"z\"\n"
         "    version: \"2\"\n"
         "    server name: \"wais      \"\n"
         "    compression: \" \"\n"
         "    encoding: \" \"\n"
         "    checksum: \"0\"\n";
}

// The body is kept as a function, so it is built when its test runs and not while the table is
// initialized.
struct GoldenCase {
  const char* name;
  std::function<Bytes()> body;
  const char* tree;  // the lines after the transport header
};

// The trees are raw strings: \t, \n and \x01 in them are literal backslash sequences, the escaped
// form the dump must print. Indentation counts too. RetrievalRequest is headed SearchRequest
// because both have PDU type 22; query type "1" brings a query as trailer, "3" a SearchInfo. Sizes
// in parentheses cover tags and lengths as well: the DocumentText of "t1" has 2 + 2 bytes for its
// id and 2 + 6 for its text, 12 in all. Printable bytes are repeated as text, as in "doc-7";
// "Hello" with its line feed stays hex only.
const GoldenCase kGoldenCases[] = {
    {"InitializeRequest", initializeRequestBody, R"(  InitializeRequest
    length: 76
    PDU type: 20
    protocol version: 80
    options: 80 (flags 1 0 0 0 0)
    preferred message size: 30000
    maximum record size: 30000
    id/authentication: "Ferret Client Beta Version .03"
    implementation id: "QMK"
    implementation name: "Quillmark Z39.50"
    implementation version: "2.0A"
)"},
    {"InitializeResponse", initializeResponseBody, R"(  InitializeResponse
    length: 34
    PDU type: 21
    result: true
    protocol version: 80
    options: 80 (flags 1 0 0 0 0)
    preferred message size: 20000
    maximum record size: 20000
    implementation id: "SRV"
    implementation name: "Server"
    implementation version: "1.0"
    InitResponseInfo (15 bytes)
      first number: 7
      text 102: "hello"
      text 105: "end"
)"},
    {"SearchRequest", searchRequestBody, R"(  SearchRequest
    length: 20
    PDU type: 22
    small set upper bound: 30
    large set lower bound: 5000
    medium set present number: 30
    replace indicator: true
    result set name: ""
    database names: "db"
    query type: "3"
    SearchInfo (50 bytes)
      question words: "cats and dogs"
      DocumentReference
        document id: 0A 0B 0C
        type: "TEXT"
      DocumentReference
        document id: 64 6F 63 2D 37 ("doc-7")
        chunk type: 1 (byte range)
        start: 0
        end: 512
      number 111: 1
      maximum documents: 40
)"},
    {"RetrievalRequest", retrievalRequestBody, R"(  SearchRequest
    length: 43
    PDU type: 22
    small set upper bound: 10
    large set lower bound: 16
    medium set present number: 15
    replace indicator: true
    result set name: "FOO"
    database names: "db"
    query type: "1"
    element set names: (" ", "Document Text")
    reference id: 33 ("3")
    query (106 bytes)
      attribute: un re ig ig ig ig = 01 02 03
      attribute: wt re ig ig ig ig = 54 45 58 54 ("TEXT")
      operator: "a"
      attribute: wb ro ig ig ig ig = 30 ("0")
      operator: "a"
      attribute: wb rl ig ig ig ig = 32 37 30 30 30 ("27000")
      operator: "a"
      named documents
        DocumentReference
          document id: 01 02 03
          type: "TEXT"
          chunk type: 1 (byte range)
          start: 0
          end: 27000
)"},
    {"SearchResponse", searchResponseBody, R"(  SearchResponse
    length: 11
    PDU type: 23
    search status: 0
    result count: 5
    number of records returned: 5
    next result set position: 0
    SearchResponseInfo (170 bytes)
      text 115: "results"
      DocumentHeader (43 bytes)
        document id: 0A 0B
        score: 1000
        document length: 5120
        types
          type: "TEXT"
          type: "PS"
        headline: "cats\tand\ndogs\x01"
      ShortDocumentHeader (14 bytes)
        document id: 73 31 ("s1")
        number 117: 2
        score: 500
        document length: 10
      LongDocumentHeader (31 bytes)
        document id: 6C 31 ("l1")
        score: 250
        document length: 99
        number 131: 3
        text 121: "a"
        headline: "long one"
        text 129: "b"
      DocumentText (12 bytes)
        document id: 74 31 ("t1")
        document text: 48 65 6C 6C 6F 0A
      DocumentHeadline (21 bytes)
        document id: 68 31 ("h1")
        headline: "only a headline"
      DocumentExtras (11 bytes)
        document id: 65 31 ("e1")
        number 117: 4
        text 128: "x"
      diagnostic
        length: 7
        code: "02"
        text: "busy"
        flag: 1
)"},
};

// The instantiation puts EveryUnitKind/ before this suite's name, which keeps its cases apart from
// the plain tests named DumpGoldenTest below.
class DumpGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DumpGoldenTest, PrintsTheTreeOfTheUnit) {
  const Bytes body = GetParam().body();
  // An empty body is malformed input in its own right, so the test stops here instead of reporting
  // a confusing difference between trees.
  ASSERT_FALSE(body.empty());
  const DumpRun run = runDump(frame(body));
  EXPECT_EQ(run.status, kExitSound);
  EXPECT_EQ(run.err, "");
  // The whole output is compared, so an extra, missing or reordered line fails as well. Only the
  // length in the header part depends on the body.
  EXPECT_EQ(run.out, headerLines(body.size()) + GetParam().tree);
}

// The case name becomes part of the test name, so it must be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryUnitKind, DumpGoldenTest, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& test) { return std::string(test.param.name); });

TEST(DumpGoldenTest, AbbreviatesALongDocumentText) {
  const DumpRun run = runDump(frame(retrievalResponseBody(27000)));
  EXPECT_EQ(run.status, kExitSound);
  std::string preview;
  // The dump shows the first 64 bytes of a long text. They are all 'A', hex 41, with a space
  // before each but the first.
  for (int i = 0; i < 64; ++i)
    preview += i == 0 ? "41" : " 41";
  // 27009 is the size of the record: 5 bytes for the document id (tag, length, 3 bytes) and 27004
  // for the text (tag, a length of 3 bytes, 27000 bytes). The count after the dots is that of the
  // text alone.
  EXPECT_NE(run.out.find("      DocumentText (27009 bytes)\n"
                         "        document id: 01 02 03\n"
                         "        document text: " + preview + " ... (27000 bytes)\n"),
            std::string::npos)
      << run.out;
}

TEST(DumpGoldenTest, ShowsAFieldReadByPositionUnderItsOwnTag) {
  // An InitializeRequest whose protocol version travels with tag 7: the
  // decoder reads it by position all the same.
  Bytes body = initializeRequestBody();
  // Bytes 0 and 1 hold the length of the counted part and byte 2 the PDU type, so byte 3 is the
  // tag of the first field. Its length and value stay as they were, which is why 80 is still
  // expected.
  body[3] = 0x07;
  const DumpRun run = runDump(frame(body));
  EXPECT_NE(run.out.find("    protocol version (tag 7): 80\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace ferret::dump::testing
