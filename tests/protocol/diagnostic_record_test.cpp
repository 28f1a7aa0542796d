/*
 * Checks that diagnostic records survive encoding and decoding byte for byte, and that bad input
 * or too little space fails without leaving a record behind. A record is built from a flag, a code
 * and an optional text, encoded into a buffer whose remaining space is counted down, and decoded
 * again through a helper that owns both the input and the result. The encoder reports failure with
 * a null position and a space of zero; the decoder returns a null position and leaves the record
 * null.
 */
#include "protocol/diagnostic_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/protocol/codec_test_bytes.h"

namespace ferret {
namespace {

using testing_bytes::Bytes;
using testing_bytes::ExactInput;
using testing_bytes::hex;

// Tag 0x1C, a two-byte big-endian length, the content and the terminator 0x1D. The length 7 counts
// the code "02" (2), the text "busy" (4) and the flag (1), but not the terminator, so the whole
// takes 1 + 2 + 7 + 1 = 11 bytes.
const Bytes kBusy = {0x1C, 0x00, 0x07, 0x30, 0x32, 0x62, 0x75, 0x73, 0x79, 0x01, 0x1D};

// Owns a decoded record.
struct Decoded {
  // The initializers below run before this body, so the decoder starts from a null record. Keeping
  // the input as a member lets tests compare end with its positions after decoding; its unique_ptr
  // also makes Decoded non-copyable, so the record is released once.
  explicit Decoded(const Bytes& bytes, std::size_t length) : input(bytes, length) {
    end = decodeDiagnosticRecord(record, input.begin(), input.end());
  }
  explicit Decoded(const Bytes& bytes) : Decoded(bytes, bytes.size()) {}
  ~Decoded() { releaseDiagnosticRecord(record); }
  ExactInput input;
  DiagnosticRecord* record = nullptr;
  const std::uint8_t* end = nullptr;
};

TEST(DiagnosticRecord, EncodesTheExampleAndChargesEveryByte) {
  DiagnosticRecord* record = buildDiagnosticRecord(1, "02", "busy");
  std::uint8_t buffer[32];
  SpaceLeft spaceLeft = sizeof buffer;
  const std::uint8_t* end = encodeDiagnosticRecord(record, buffer, spaceLeft);
  releaseDiagnosticRecord(record);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(hex(buffer, end), hex(kBusy));
  // 32 bytes less the 11 written leaves 21.
  EXPECT_EQ(spaceLeft, static_cast<SpaceLeft>(sizeof buffer - kBusy.size()));
}

TEST(DiagnosticRecord, DecodesTheExampleWhole) {
  const Decoded decoded(kBusy);
  ASSERT_NE(decoded.record, nullptr);
  EXPECT_EQ(decoded.end, decoded.input.end());
  EXPECT_STREQ(decoded.record->code, "02");
  EXPECT_STREQ(decoded.record->text, "busy");
  EXPECT_EQ(decoded.record->flag, 1);
}

TEST(DiagnosticRecord, WithoutTextAndWithANegativeFlag) {
  // Length 3 is the smallest that works: two bytes of code and one of flag, hence no text. The
  // 0x77 after the terminator belongs to whatever follows, so decoding stops at byte 7.
  const Decoded decoded(Bytes{0x1C, 0x00, 0x03, 0x31, 0x30, 0xFE, 0x1D, 0x77});
  ASSERT_NE(decoded.record, nullptr);
  EXPECT_EQ(decoded.end, decoded.input.begin() + 7);
  EXPECT_STREQ(decoded.record->code, "10");
  EXPECT_EQ(decoded.record->text, nullptr);
  EXPECT_EQ(decoded.record->flag, -2);  // sign-extended
}

TEST(DiagnosticRecord, RoundTripsThroughTheEncoder) {
  // The flag travels as one signed byte, so -128 and 127 are the ends of the range that can come
  // back unchanged.
  for (int flagValue : {0, 1, 127, -1, -128}) {
    const auto flag = static_cast<std::int16_t>(flagValue);
    for (const char* text : {static_cast<const char*>(nullptr), "", "x", "Database not found"}) {
      DiagnosticRecord* record = buildDiagnosticRecord(flag, "AB", text);
      std::uint8_t buffer[64];
      SpaceLeft spaceLeft = sizeof buffer;
      const std::uint8_t* end = encodeDiagnosticRecord(record, buffer, spaceLeft);
      releaseDiagnosticRecord(record);
      ASSERT_NE(end, nullptr);
      const Decoded decoded(Bytes(static_cast<const std::uint8_t*>(buffer), end));
      ASSERT_NE(decoded.record, nullptr);
      EXPECT_EQ(decoded.end, decoded.input.end());
      EXPECT_EQ(decoded.record->flag, flag);
      EXPECT_STREQ(decoded.record->code, "AB");
      // Both a null and an empty text give length 3 on the wire, so the decoder cannot tell them
      // apart and reports null.
      if (text == nullptr || *text == '\0')
        EXPECT_EQ(decoded.record->text, nullptr);  // an empty text does not travel
      else
        EXPECT_STREQ(decoded.record->text, text);
    }
  }
}

TEST(DiagnosticRecord, OverlongTextIsCutToTheLargestLength) {
  const std::string text(kMaxDiagnosticLength + 10, 't');
  DiagnosticRecord* record = buildDiagnosticRecord(0, "99", text.c_str());
  // The buffer has room for the uncut text, so the cut comes from the length limit and not from
  // lack of space. The length bytes 0xFF 0xFE are 65534; less code and flag, that leaves 65531
  // characters of text.
  std::vector<std::uint8_t> buffer(text.size() + 16);
  SpaceLeft spaceLeft = static_cast<SpaceLeft>(buffer.size());
  const std::uint8_t* end = encodeDiagnosticRecord(record, buffer.data(), spaceLeft);
  releaseDiagnosticRecord(record);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end - buffer.data(), 1 + 2 + static_cast<long>(kMaxDiagnosticLength) + 1);
  EXPECT_EQ(buffer[1], 0xFF);
  EXPECT_EQ(buffer[2], 0xFE);
  EXPECT_EQ(spaceLeft, static_cast<SpaceLeft>(buffer.size()) - (end - buffer.data()));
}

TEST(DiagnosticRecord, EncoderOverflowAndNull) {
  DiagnosticRecord* record = buildDiagnosticRecord(1, "02", "busy");
  std::uint8_t buffer[32];
  // One byte short of the 11 needed: the write fails and the space drops to zero.
  SpaceLeft spaceLeft = static_cast<SpaceLeft>(kBusy.size() - 1);
  EXPECT_EQ(encodeDiagnosticRecord(record, buffer, spaceLeft), nullptr);
  EXPECT_EQ(spaceLeft, 0);
  releaseDiagnosticRecord(record);

  spaceLeft = 10;
  // A null record is no error: nothing is written, and position and space stay as they were.
  EXPECT_EQ(encodeDiagnosticRecord(nullptr, buffer, spaceLeft), buffer);
  EXPECT_EQ(spaceLeft, 10);
}

TEST(DiagnosticRecord, TerminatorIsNotExamined) {
  // The final 0x00 stands where 0x1D is expected. Its value does not matter, but the byte must be
  // there, as the cut at 10 bytes in the next test shows.
  const Decoded decoded(Bytes{0x1C, 0x00, 0x03, 0x30, 0x31, 0x00, 0x00});
  EXPECT_NE(decoded.record, nullptr);
  EXPECT_EQ(decoded.end, decoded.input.end());
}

TEST(DiagnosticRecord, CutAtEveryLengthFails) {
  for (std::size_t cut = 0; cut < kBusy.size(); ++cut) {
    const Decoded decoded(kBusy, cut);
    EXPECT_EQ(decoded.end, nullptr) << "cut at " << cut;
    EXPECT_EQ(decoded.record, nullptr);
  }
}

TEST(DiagnosticRecord, MalformedLengthsFail) {
  // A length of 8 over kBusy takes the terminator as content and leaves no byte for the terminator
  // itself, so it fails although the content fits.
  const Bytes cases[] = {{0x1C, 0x00, 0x02, 0x30, 0x31, 0x1D},  // L below 3
                         {0x1C, 0x00, 0x00, 0x1D},
                         {0x1C, 0x00, 0x08, 0x30, 0x32, 0x62, 0x75, 0x73, 0x79, 0x01, 0x1D},  // one too many
                         {0x1C, 0xFF, 0xFF, 0x30, 0x32, 0x01, 0x1D},
                         {0x9C, 0x80, 0x80, 0x80, 0x80, 0x80}};  // over-long tag
  for (const Bytes& bytes : cases) {
    const Decoded decoded(bytes);
    EXPECT_EQ(decoded.end, nullptr) << hex(bytes);
    EXPECT_EQ(decoded.record, nullptr);
  }
  DiagnosticRecord* record = nullptr;
  EXPECT_EQ(decodeDiagnosticRecord(record, nullptr, nullptr), nullptr);
}

TEST(BuildDiagnosticRecord, CopiesCodeAndText) {
  std::string text = "busy";
  // The code keeps two characters of "02x". Changing text afterwards shows that the record holds
  // its own copy.
  DiagnosticRecord* record = buildDiagnosticRecord(-3, "02x", text.c_str());
  text[0] = 'X';
  EXPECT_EQ(record->flag, -3);
  EXPECT_STREQ(record->code, "02");
  EXPECT_STREQ(record->text, "busy");
  releaseDiagnosticRecord(record);

  DiagnosticRecord* bare = buildDiagnosticRecord(0, "", nullptr);
  EXPECT_STREQ(bare->code, "");
  EXPECT_EQ(bare->text, nullptr);
  releaseDiagnosticRecord(bare);
  releaseDiagnosticRecord(nullptr);
}

}  // namespace
}  // namespace ferret
