/*
 * Checks the fixed-width header in front of each message in both directions: writeTransportHeader
 * must produce the exact bytes, and readTransportHeader must get the length back from well-formed
 * and odd headers. The writing tests compare whole buffers, including bytes that must stay
 * untouched. The reading tests run one parameterized check over a table of headers.
 */
#include "transport/transport_header.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ferret {
namespace {

TEST(TransportHeaderTest, ClientHeaderForA57ByteBody) {
  char buffer[kTransportHeaderSize + 1] = {};
  writeTransportHeader(buffer, 57, kClientMessageType, kClientServerName, kClientCompression,
                       kClientEncoding, kClientHeaderVersion);
  EXPECT_EQ(std::string(buffer, kTransportHeaderSize), "0000000057z2wais        0");
}

TEST(TransportHeaderTest, ShortServerNameLeavesTheRestOfTheField) {
  char buffer[kTransportHeaderSize];
  // The filler makes untouched bytes visible. std::string::copy adds no terminator, so the buffer
  // is read back by its explicit size.
  std::string(kTransportHeaderSize, '#').copy(buffer, kTransportHeaderSize);
  writeTransportHeader(buffer, 1, 'z', "ab", ' ', ' ', '2');
  // Eight of the ten name columns keep the filler: the caller has to fill the buffer with blanks
  // beforehand.
  EXPECT_EQ(std::string(buffer, kTransportHeaderSize), "0000000001z2ab########  0");
}

struct LengthCase {
  const char* header;
  std::int32_t expected;
};

// GoogleTest finds this overload by its name and uses it to show the header text when a case
// fails.
void PrintTo(const LengthCase& c, std::ostream* out) {
  *out << '"' << c.header << '"';
}

class ReadTransportHeaderTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ReadTransportHeaderTest, OnlyTheLengthMatters) {
  EXPECT_EQ(readTransportHeader(GetParam().header), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTransportHeaderTest, ::testing::Values(
    LengthCase{"0000000057z2wais        0", 57},
    LengthCase{"0000001500Z2WAIS      xy9", 1500},   // any type, version, name
    LengthCase{"      1234z2wais        0", 1234},   // leading blanks
    LengthCase{"00012x4567z2wais        0", 12},     // stops at a non-digit
    LengthCase{"abcdefghijz2wais        0", 0},      // no digits
    LengthCase{"9999999999z2wais        0", INT32_MAX},   // clamped, never negative
    // A digit in the type byte (and the version behind it) is no length digit.
    LengthCase{"00000000573" "2wais        0", 57},
    LengthCase{"          " "12wais        0", 0},
    LengthCase{"9999999999" "92wais        0", INT32_MAX}));

}  // namespace
}  // namespace ferret
