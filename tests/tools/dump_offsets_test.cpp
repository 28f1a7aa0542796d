// --hex: every line carries the stream offset of what it shows, across a
// stream of several messages.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/dump_messages.h"

namespace ferret::dump::testing {
namespace {

// One output line of a --hex dump, split into its offset column and its text. When hasOffset is
// false the offset column was blank and offset is just 0, so check hasOffset before comparing
// offsets.
struct OffsetLine {
  bool hasOffset;
  std::size_t offset;
  std::string text;  // without the indentation
};

// Cuts lines by column: eight hex digits or eight blanks, two blanks, then the indented text.
// "0000001b      PDU type: 20" gives offset 27 and the text "PDU type: 20". A line with nothing
// after column 10 gets an empty text. The lines must come from a run with showOffsets on, because
// std::stoul throws when the column holds no number.
std::vector<OffsetLine> parseOffsetLines(const std::string& out) {
  std::vector<OffsetLine> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const bool hasOffset = line.substr(0, 8) != std::string(8, ' ');
    const std::size_t offset = hasOffset ? std::stoul(line.substr(0, 8), nullptr, 16) : 0;
    const std::size_t text = line.find_first_not_of(' ', 10);
    lines.push_back({hasOffset, offset, text == std::string::npos ? "" : line.substr(text)});
  }
  return lines;
}

// The numbers can be checked by hand: the header takes 25 bytes (0x19), and its length 78 is the
// 76 of the PDU plus the two bytes of the PDU's own length field. The id at 0x2a takes a tag byte,
// a length byte and 30 characters, which puts the next field at 0x4a.
TEST(DumpOffsetsTest, PutsTheOffsetOfEveryFieldInFront) {
  const DumpRun run = runDump(frame(initializeRequestBody()), true);
  EXPECT_EQ(run.status, kExitSound);
  EXPECT_EQ(run.out, R"(00000000  message 1 (offset 0)
00000000    transport header
00000000      length: 78
0000000a      type: "z"
0000000b      version: "2"
0000000c      server name: "wais      "
00000016      compression: " "
00000017      encoding: " "
00000018      checksum: "0"
00000019    InitializeRequest
00000019      length: 76
0000001b      PDU type: 20
0000001c      protocol version: 80
0000001f      options: 80 (flags 1 0 0 0 0)
00000022      preferred message size: 30000
00000026      maximum record size: 30000
0000002a      id/authentication: "Ferret Client Beta Version .03"
0000004a      implementation id: "QMK"
0000004f      implementation name: "Quillmark Z39.50"
00000061      implementation version: "2.0A"
)");
}

// The offset of a tagged field's line points at its tag in the stream.
TEST(DumpOffsetsTest, OffsetsOfTaggedFieldsPointAtTheirTags) {
  struct TagAt {
    const char* linePrefix;
    Bytes tag;
  };
  // The two type rows include the value because the transport header has a line starting with
  // "type:" as well, and that one has no tag.
  const TagAt kTags[] = {
      {"SearchResponseInfo (", {0x63}}, {"text 115:", {0x73}},           {"DocumentHeader (", {0x81, 0x16}},
      {"document id:", {0x74}},         {"score:", {0x76}},              {"types", {0x81, 0x04}},
      {"type: \"TEXT\"", {0x81, 0x05}},  {"type: \"PS\"", {0x81, 0x05}},          {"headline:", {0x7B}},           {"document text:", {0x7F}},
      {"diagnostic", {0x1C}},           {"DocumentExtras (", {0x81, 0x1B}},
  };
  // The initialization request goes first so that the response starts at offset 103. Offsets
  // counted from the start of a message instead of the stream would then miss the tags.
  const std::string stream = frame(initializeRequestBody()) + frame(searchResponseBody());
  const DumpRun run = runDump(stream, true);
  ASSERT_EQ(run.status, kExitSound) << run.err;
  int checked = 0;
  for (const OffsetLine& line : parseOffsetLines(run.out)) {
    for (const TagAt& tag : kTags) {
      if (line.text.rfind(tag.linePrefix, 0) != 0)
        continue;
      // Must stop the test before the comparison, as substr throws for an offset past the end of
      // the stream.
      ASSERT_LE(line.offset + tag.tag.size(), stream.size()) << line.text;
      EXPECT_EQ(stream.substr(line.offset, tag.tag.size()), std::string(tag.tag.begin(), tag.tag.end()))
          << line.text << " at " << line.offset;
      ++checked;
    }
  }
  // Guards against a vacuous pass: if the labels of the dump changed, no prefix would match and no
  // tag would be compared.
  EXPECT_GE(checked, 20);
}

TEST(DumpOffsetsTest, OffsetsNeverGoBackWithinAStream) {
  const std::string stream = frame(searchRequestBody()) + frame(retrievalRequestBody()) + frame(searchResponseBody());
  const DumpRun run = runDump(stream, true);
  ASSERT_EQ(run.status, kExitSound) << run.err;
  std::size_t last = 0;
  for (const OffsetLine& line : parseOffsetLines(run.out)) {
    if (!line.hasOffset)
      continue;  // values derived from the query, not read from the stream
    // Equal offsets are allowed because a heading shares the offset of its first field, as
    // InitializeRequest and its length do at 0x19.
    EXPECT_GE(line.offset, last) << line.text;
    EXPECT_LT(line.offset, stream.size()) << line.text;
    last = line.offset;
  }
}

TEST(DumpOffsetsTest, DumpsEveryMessageOfAStreamInTurn) {
  const std::vector<Bytes> bodies = {initializeRequestBody(), initializeResponseBody(), searchRequestBody(),
                                     searchResponseBody(), retrievalRequestBody(), retrievalResponseBody(100)};
  std::string stream;
  std::string expected;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Built before the body is appended, so stream.size() is still the offset where this message
    // starts: 0 for the first, 103 for the second.
    expected += "message " + std::to_string(i + 1) + " (offset " + std::to_string(stream.size()) + ")\n";
    stream += frame(bodies[i]);
  }
  // Runs without offsets, so that the message lines start in the first column, where the filter
  // below looks for them.
  const DumpRun run = runDump(stream);
  EXPECT_EQ(run.status, kExitSound);
  EXPECT_EQ(run.err, "");
  std::string messageLines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("message ", 0) == 0)
      messageLines += line + "\n";
  EXPECT_EQ(messageLines, expected);
  // The indentation and the line end are part of the needle, so "SearchResponseInfo (" cannot pass
  // for "SearchResponse".
  for (const char* unit : {"  InitializeRequest\n", "  InitializeResponse\n", "  SearchRequest\n",
                           "  SearchResponse\n"})
    EXPECT_NE(run.out.find(unit), std::string::npos) << unit;
}

}  // namespace
}  // namespace ferret::dump::testing
