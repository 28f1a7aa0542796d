/*
 * Checks the encoders against exact bytes, and the rule they share for running out of space. Each
 * takes a position and a space counter passed by reference, returns the position after its output,
 * and charges the counter for what it wrote; null means failure. Overflow also sets the counter to
 * zero, which makes later writes fail, so a long chain can be checked once at its end. Compound
 * fields are written in three steps: reserve room for a header, encode the content, then close,
 * which writes the real header and shifts the content if the reserve was the wrong size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/basic_encoding.h"
#include "tests/protocol/codec_test_bytes.h"

namespace ferret {
namespace {

using testing_bytes::Bytes;
using testing_bytes::hex;

constexpr std::uint8_t kUntouched = 0xEE;
// The space that tests announce, far below the real buffer size. The encoders know just this
// number, so tests lower it to provoke overflow.
constexpr SpaceLeft kRoomy = 64;

// An output buffer prefilled with a marker byte, to see what was written.
struct Output {
  // The marker fill lets a test tell a byte that was skipped from one that was written as zero.
  Output() { std::memset(buffer, kUntouched, sizeof buffer); }
  std::string written(const std::uint8_t* position) const { return hex(buffer, position); }
  std::uint8_t buffer[20000];
  SpaceLeft spaceLeft = kRoomy;
};

// --- sizes -----------------------------------------------------------------

struct SizeCase {
  // 64 bits hold both 0xFFFFFFFF and negative values; each test casts to the type it needs.
  std::int64_t value;
  int size;
};

TEST(VarIntSize, FollowsSevenBitGroups) {
  // Sizes change at 2^7, 2^14 and 2^21 and stop at four, even for 0xFFFFFFFF. Four groups carry 28
  // bits, so values from 2^28 up are outside what a var-int can be expected to bring back.
  const SizeCase cases[] = {{0, 1}, {0x7F, 1}, {0x80, 2}, {0x3FFF, 2}, {0x4000, 3}, {(1 << 21) - 1, 3},
                            {1 << 21, 4}, {(1 << 28) - 1, 4}, {0xFFFFFFFF, 4}};
  for (const SizeCase& c : cases) {
    EXPECT_EQ(varIntSize(static_cast<std::uint32_t>(c.value)), c.size) << c.value;
    EXPECT_EQ(tagSize(static_cast<std::uint32_t>(c.value)), c.size) << c.value;
  }
}

TEST(FixedIntSize, CountsSignificantBytes) {
  // Negative numbers take four bytes because their top byte is in use: -2 is 0xFFFFFFFE. The last
  // value is spelled as a subtraction to give INT32_MIN without a literal that does not fit an
  // int.
  const SizeCase cases[] = {{0, 1},       {255, 1},         {256, 2},          {65535, 2}, {65536, 3},
                            {0xFFFFFF, 3}, {0x1000000, 4}, {0x7FFFFFFF, 4}, {-2, 4},    {-0x7FFFFFFF - 1, 4}};
  for (const SizeCase& c : cases)
    EXPECT_EQ(fixedIntSize(static_cast<std::int32_t>(c.value)), c.size) << c.value;
}

TEST(FieldSizes, AddTagLengthAndContent) {
  EXPECT_EQ(fieldHeaderSize(102, 3), 2);
  // 200 needs two bytes as a tag and 6000 needs two as a length.
  EXPECT_EQ(fieldHeaderSize(200, 6000), 4);
  EXPECT_EQ(stringFieldSize(102, "abc"), 5);
  EXPECT_EQ(stringFieldSize(102, ""), 2);
  // A null pointer means the field is absent and takes no space, while an empty string still costs
  // its two header bytes.
  EXPECT_EQ(stringFieldSize(102, nullptr), 0);
  EXPECT_EQ(anyFieldSize(102, nullptr), 0);
  std::uint8_t bytes[200] = {};
  const AnyBuffer any{200, bytes};
  EXPECT_EQ(anyFieldSize(102, &any), 1 + 2 + 200);
}

// --- exact bytes -------------------------------------------------------------

struct VarIntCase {
  std::uint32_t value;
  const char* bytes;
};

TEST(EncodeVarInt, WritesGroupsMostSignificantFirst) {
  // The top bit marks a group that another follows. 200 is 1 * 128 + 72, so 81 48; 6000 is 46 *
  // 128 + 112, so 46 + 128 gives AE and 112 gives 70.
  const VarIntCase cases[] = {{0, "00"},        {5, "05"},     {0x7F, "7F"},          {200, "81 48"},
                              {6000, "AE 70"}, {16384, "81 80 00"}, {(1u << 28) - 1, "FF FF FF 7F"}};
  for (const VarIntCase& c : cases) {
    Output out;
    const std::uint8_t* end = encodeVarInt(c.value, out.buffer, out.spaceLeft);
    ASSERT_NE(end, nullptr) << c.value;
    EXPECT_EQ(out.written(end), c.bytes) << c.value;
    EXPECT_EQ(out.spaceLeft, kRoomy - (end - out.buffer)) << c.value;
  }
}

struct NumberCase {
  std::int32_t value;
  std::uint32_t tag;
  const char* bytes;
};

TEST(EncodeNumberField, WritesTagLengthAndBigEndianValue) {
  // The value is cut to its significant bytes: 65536 takes three, 01 00 00, and zero still takes
  // one. The tag 200 takes two bytes, 81 48.
  const NumberCase cases[] = {{300, 100, "64 02 01 2C"},      {0, 100, "64 01 00"},
                              {-2, 100, "64 04 FF FF FF FE"}, {65536, 7, "07 03 01 00 00"},
                              {0x7FFFFFFF, 200, "81 48 04 7F FF FF FF"}};
  for (const NumberCase& c : cases) {
    Output out;
    const std::uint8_t* end = encodeNumberField(c.value, c.tag, out.buffer, out.spaceLeft);
    ASSERT_NE(end, nullptr) << c.value;
    EXPECT_EQ(out.written(end), c.bytes) << c.value;
    EXPECT_EQ(out.spaceLeft, kRoomy - (end - out.buffer)) << c.value;
  }
}

TEST(EncodeNumberField, AbsentNumberWritesNothing) {
  Output out;
  // Returning the unchanged position lets an optional number stand in a chain of writes without a
  // test around it.
  EXPECT_EQ(encodeNumberField(kAbsentNumber, 100, out.buffer, out.spaceLeft), out.buffer);
  EXPECT_EQ(out.spaceLeft, kRoomy);
  EXPECT_EQ(out.buffer[0], kUntouched);
}

TEST(EncodeStringField, WritesCharactersWithoutTerminator) {
  Output out;
  std::uint8_t* end = encodeStringField("abc", 102, out.buffer, out.spaceLeft);
  end = encodeStringField("", 102, end, out.spaceLeft);
  end = encodeStringField(nullptr, 102, end, out.spaceLeft);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(out.written(end), "66 03 61 62 63 66 00");
  // Five bytes for "abc", two for the empty string and none for null.
  EXPECT_EQ(out.spaceLeft, kRoomy - 7);
}

TEST(EncodeAnyAndBitMapFields, WriteBytesAndSkipNull) {
  std::uint8_t bytes[] = {0x00, 0xFF, 0x1D};
  const AnyBuffer any{3, bytes};
  const BitMap map{1, bytes + 1};
  // An existing buffer of size zero is written as a bare header, 06 00, unlike the null buffers,
  // which leave no trace in the output.
  const AnyBuffer empty{0, nullptr};
  Output out;
  std::uint8_t* end = encodeAnyField(&any, 5, out.buffer, out.spaceLeft);
  end = encodeAnyField(nullptr, 5, end, out.spaceLeft);
  end = encodeAnyField(&empty, 6, end, out.spaceLeft);
  end = encodeBitMapField(&map, 7, end, out.spaceLeft);
  end = encodeBitMapField(nullptr, 7, end, out.spaceLeft);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(out.written(end), "05 03 00 FF 1D 06 00 07 01 FF");
}

TEST(EncodeRawValues, WriteOneByteEach) {
  Output out;
  // The argument is wider than a byte; its low eight bits, AB, are what gets written.
  std::uint8_t* end = encodeByte(0x1AB, out.buffer, out.spaceLeft);
  end = encodeBoolean(1, end, out.spaceLeft);
  end = encodeBoolean(0, end, out.spaceLeft);
  end = encodePduType(22, end, out.spaceLeft);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(out.written(end), "AB 01 00 16");
  EXPECT_EQ(out.spaceLeft, kRoomy - 4);
}

TEST(EncodeProtocolVersionField, IsTheSameThreeBytesEveryTime) {
  // The second round starts with a fresh buffer, so any state kept between calls that altered the
  // bytes would show.
  for (int round = 0; round < 2; ++round) {
    Output out;
    const std::uint8_t* end = encodeProtocolVersionField(out.buffer, out.spaceLeft);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(out.written(end), "03 01 80");
  }
}

TEST(EncodeFixedInt, RejectsSizesOutsideOneToFourWithoutMarkingOverflow) {
  for (int size : {0, 5, -1}) {
    Output out;
    // A bad size is a mistake in the call and not a lack of space: the result is null, but the
    // counter stays usable. A caller that looks at the counter alone will miss it.
    EXPECT_EQ(encodeFixedInt(1, size, out.buffer, out.spaceLeft), nullptr) << size;
    EXPECT_EQ(out.spaceLeft, kRoomy) << size;
  }
  Output out;
  const std::uint8_t* end = encodeFixedInt(0x01020304, 2, out.buffer, out.spaceLeft);
  EXPECT_EQ(out.written(end), "03 04");  // only the low bytes travel
}

TEST(Encoders, NullPositionFails) {
  SpaceLeft spaceLeft = kRoomy;
  // Both have no content, so the null position alone must make the calls fail.
  const AnyBuffer any{0, nullptr};
  const BitMap map{0, nullptr};
  EXPECT_EQ(encodeVarInt(1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeTag(1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeFixedInt(1, 1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeNumberField(1, 1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeAnyField(&any, 1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeStringField("", 1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeBitMapField(&map, 1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeByte(1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeBoolean(1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodePduType(1, nullptr, spaceLeft), nullptr);
  EXPECT_EQ(encodeProtocolVersionField(nullptr, spaceLeft), nullptr);
}

// --- the overflow rule --------------------------------------------------------

TEST(Overflow, FailedWriteWritesNothingAndFailsEveryLaterWrite) {
  Output out;
  out.spaceLeft = 2;
  // 16384 needs three bytes and two are left. Nothing is written, and the counter drops to zero.
  EXPECT_EQ(encodeVarInt(16384, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(out.spaceLeft, 0);
  EXPECT_EQ(out.buffer[0], kUntouched);
  EXPECT_EQ(out.buffer[1], kUntouched);
  // One byte would have fitted in the original two. It fails because the counter is now zero,
  // which keeps a message from going on with a field missing.
  EXPECT_EQ(encodeByte(1, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(encodeNumberField(5, 1, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(encodeStringField("a", 1, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(encodeProtocolVersionField(out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(out.spaceLeft, 0);
  EXPECT_EQ(out.buffer[0], kUntouched);
}

TEST(Overflow, ContentThatDoesNotFitFailsAfterItsHeader) {
  Output out;
  // After the two header bytes two are left for three characters. The check on buffer[2] shows
  // that no part of the content was written.
  out.spaceLeft = 4;  // the header of "abc" fits, its three characters do not
  EXPECT_EQ(encodeStringField("abc", 102, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(out.spaceLeft, 0);
  EXPECT_EQ(out.buffer[2], kUntouched);
}

TEST(Overflow, ExactFitSucceedsAndThenClosingACompoundFieldFails) {
  Output out;
  // Two bytes for the reserved header and five for the nested "abc" field use up the space
  // exactly.
  out.spaceLeft = 2 + 5;
  int reserve = 0;
  std::uint8_t* content = reserveCompoundField(50, 100, out.buffer, out.spaceLeft, reserve);
  ASSERT_EQ(reserve, 2);
  std::uint8_t* end = encodeStringField("abc", 102, content, out.spaceLeft);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(out.spaceLeft, 0);
  // The header matches its reserve and needs no more room, yet closing fails: a counter at zero
  // reads as an earlier overflow. Code that writes compound fields must leave at least one spare
  // byte.
  EXPECT_EQ(closeCompoundField(50, static_cast<std::int32_t>(end - out.buffer), reserve, out.buffer,
                               out.spaceLeft),
            nullptr);
}

TEST(Overflow, ReserveThatDoesNotFitFails) {
  Output out;
  out.spaceLeft = 2;
  int reserve = 0;
  // One byte of tag and two of length for 6000 make three, one more than is left. The reserve is
  // set even though the call fails.
  EXPECT_EQ(reserveCompoundField(50, 6000, out.buffer, out.spaceLeft, reserve), nullptr);
  EXPECT_EQ(reserve, 3);
  EXPECT_EQ(out.spaceLeft, 0);
}

// --- compound fields ----------------------------------------------------------

// Reserves a compound field for declaredMaximum bytes, fills it with one
// string field of contentLength bytes in all and closes it.
struct CompoundRun {
  CompoundRun(std::uint32_t declaredMaximum, std::size_t contentLength, SpaceLeft space) {
    out.spaceLeft = space;
    content = reserveCompoundField(kTag, declaredMaximum, out.buffer, out.spaceLeft, reserve);
    // contentLength counts the nested header too: 100 gives a two-byte header and 98 characters,
    // 200 a three-byte header and 197 characters.
    const std::size_t header = contentLength - 2 < 128 ? 2 : 3;  // a text of 128+ needs a 2-byte length
    const std::string text(contentLength - header, 'x');
    std::uint8_t* end = encodeStringField(text.c_str(), 102, content, out.spaceLeft);
    // Taken before closing, because closing may move the content; tests compare this copy with
    // what they find afterwards.
    nested = hex(content, end);
    beforeClose = out.spaceLeft;
    // Counts from the start of the field, so it includes the reserved header; closeCompoundField
    // subtracts the reserve to get the content length.
    written = static_cast<std::int32_t>(end - out.buffer);
    closed = closeCompoundField(kTag, written, reserve, out.buffer, out.spaceLeft);
  }
  static constexpr std::uint32_t kTag = 50;
  Output out;
  int reserve = 0;
  std::uint8_t* content = nullptr;
  std::string nested;
  SpaceLeft beforeClose = 0;
  std::int32_t written = 0;
  std::uint8_t* closed = nullptr;
};

TEST(CompoundField, ShorterHeaderMovesContentBackAndGivesSpaceBack) {
  // A maximum of 6000 reserves three bytes, but the real length 100 needs a two-byte header. The
  // content moves back by one and the space left goes from 10 to 11.
  CompoundRun run(6000, 100, 3 + 100 + 10);
  ASSERT_EQ(run.reserve, 3);
  ASSERT_NE(run.closed, nullptr);
  EXPECT_EQ(run.closed, run.out.buffer + 2 + 100);
  EXPECT_EQ(run.out.spaceLeft, run.beforeClose + 1);
  EXPECT_EQ(run.out.written(run.out.buffer + 2), "32 64");
  EXPECT_EQ(hex(run.out.buffer + 2, run.closed), run.nested);
}

TEST(CompoundField, LongerHeaderMovesContentForwardAndCharges) {
  // A maximum of 100 reserves two bytes, but the length 200 is written as 81 48, making the header
  // three. The content moves one byte towards the end over its own old place, so the move must
  // cope with overlap, and the space left goes from 10 to 9.
  CompoundRun run(100, 200, 2 + 200 + 10);
  ASSERT_EQ(run.reserve, 2);
  ASSERT_NE(run.closed, nullptr);
  EXPECT_EQ(run.closed, run.out.buffer + 3 + 200);
  EXPECT_EQ(run.out.spaceLeft, run.beforeClose - 1);
  EXPECT_EQ(run.out.written(run.out.buffer + 3), "32 81 48");
  EXPECT_EQ(hex(run.out.buffer + 3, run.closed), run.nested);
}

TEST(CompoundField, MatchingHeaderStaysInPlace) {
  CompoundRun run(100, 50, 100);
  ASSERT_NE(run.closed, nullptr);
  EXPECT_EQ(run.out.spaceLeft, run.beforeClose);
  // The tag and the content length are both 50, hence 32 twice.
  EXPECT_EQ(run.out.written(run.out.buffer + 2), "32 32");
  EXPECT_EQ(hex(run.out.buffer + 2, run.closed), run.nested);
}

TEST(CompoundField, GrowthThatDoesNotFitFails) {
  CompoundRun run(100, 200, 2 + 200);  // content fills the buffer; one more header byte is needed
  ASSERT_EQ(run.beforeClose, 0);
  EXPECT_EQ(run.closed, nullptr);
  EXPECT_EQ(run.out.spaceLeft, 0);

  Output out;
  // The counter is not zero here, so it is the growth itself that fails and not the mark of an
  // earlier overflow. The content is never encoded, since the length alone decides.
  out.spaceLeft = 1;  // 16384 content bytes need a 3-byte length: two more than reserved
  EXPECT_EQ(closeCompoundField(50, 2 + 16384, 2, out.buffer, out.spaceLeft), nullptr);
  EXPECT_EQ(out.spaceLeft, 0);
  EXPECT_EQ(out.buffer[0], kUntouched);
}

TEST(CompoundField, BadArgumentsFail) {
  Output out;
  EXPECT_EQ(closeCompoundField(50, 10, 2, nullptr, out.spaceLeft), nullptr);
  // The written count includes the reserve, so 1 with a reserve of 2 would mean a content length
  // of -1.
  EXPECT_EQ(closeCompoundField(50, 1, 2, out.buffer, out.spaceLeft), nullptr);  // less than the reserve
  int reserve = 0;
  EXPECT_EQ(reserveCompoundField(50, 10, nullptr, out.spaceLeft, reserve), nullptr);
}

}  // namespace
}  // namespace ferret
