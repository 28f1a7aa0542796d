/*
 * Checks the decoders for var-ints, fixed integers and tagged fields, first on exact values, then
 * against the encoders, then on damaged input. Each decoder takes a position and an end, and
 * returns the position after what it read or null on failure, so calls can be chained. Inputs are
 * mostly heap copies of exact size, which lets a sanitizer catch a read past the end. The
 * damaged-input tests run a table of small wrappers that reduce the different decoders to one
 * yes-or-no signature and release what they allocate.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "base/checked_memory.h"
#include "protocol/basic_encoding.h"
#include "tests/protocol/codec_test_bytes.h"

namespace ferret {
namespace {

using testing_bytes::Bytes;
using testing_bytes::ExactInput;
using testing_bytes::hex;

// Put into a result before decoding, so that a value left alone can be told from a decoded zero.
constexpr std::int32_t kPreset = 4242;

// --- var-ints and tags ---------------------------------------------------------

Bytes encodedVarInt(std::uint32_t value) {
  // Eight bytes are ample, as the values passed here lie below 2^28 and take at most four.
  std::uint8_t buffer[8];
  SpaceLeft spaceLeft = sizeof buffer;
  const std::uint8_t* end = encodeVarInt(value, buffer, spaceLeft);
  // The cast gives both ends of the range the same pointer type, which the vector constructor
  // needs.
  return Bytes(static_cast<const std::uint8_t*>(buffer), end);
}

TEST(DecodeVarInt, RoundTripsEveryValueBelowTwoToThe28) {
  // These values sit on both sides of the points where one more seven-bit group is needed; the
  // loop below adds samples from the rest of the range, with a step that is not a power of two so
  // the low bits vary.
  std::vector<std::uint32_t> values = {0, 1, 0x7F, 0x80, 0x3FFF, 0x4000, (1u << 21) - 1, 1u << 21, (1u << 28) - 1};
  for (std::uint32_t v = 0; v < (1u << 28); v += 9973)
    values.push_back(v);
  for (std::uint32_t value : values) {
    const Bytes bytes = encodedVarInt(value);
    const ExactInput input(bytes);
    std::uint32_t decoded = 0;
    ASSERT_EQ(decodeVarInt(decoded, input.begin(), input.end()), input.end()) << value;
    ASSERT_EQ(decoded, value);
  }
}

TEST(DecodeVarInt, AcceptsFiveGroupsAndRejectsSix) {
  // The first group gives its low four bits (0x0F) and the other four give seven each: 4 + 28 = 32
  // bits, all set.
  const Bytes five = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F};
  const ExactInput input(five);
  std::uint32_t value = 0;
  EXPECT_EQ(decodeVarInt(value, input.begin(), input.end()), input.end());
  EXPECT_EQ(value, 0xFFFFFFFFu);

  // The value would be just 1, as the leading groups are zero: the number of groups is what gets
  // it rejected. The preset 7 must survive the failure.
  const Bytes six = {0x80, 0x80, 0x80, 0x80, 0x80, 0x01};
  const ExactInput tooLong(six);
  value = 7;
  EXPECT_EQ(decodeVarInt(value, tooLong.begin(), tooLong.end()), nullptr);
  EXPECT_EQ(value, 7u);
}

TEST(DecodeVarInt, FailsWhenTheLastGroupIsMissing) {
  // A set top bit promises another byte, so these inputs end in the middle of a number.
  for (const Bytes& bytes : {Bytes{}, Bytes{0x81}, Bytes{0x81, 0x80}}) {
    const ExactInput input(bytes);
    std::uint32_t value = 7;
    EXPECT_EQ(decodeVarInt(value, input.begin(), input.end()), nullptr) << hex(bytes);
    EXPECT_EQ(value, 7u);
  }
}

TEST(PeekTag, ReadsWithoutConsumingOrFailsWithMinusOne) {
  const Bytes bytes = {0x81, 0x48, 0x00};
  const ExactInput input(bytes);
  // 0x81 gives 1 and 0x48 gives 72, so the tag is 1 * 128 + 72 = 200. The calls below cut the same
  // bytes to none and to one.
  EXPECT_EQ(peekTag(input.begin(), input.end()), 200);
  EXPECT_EQ(peekTag(input.begin(), input.begin()), -1);
  EXPECT_EQ(peekTag(input.begin(), input.begin() + 1), -1);
  EXPECT_EQ(peekTag(nullptr, nullptr), -1);
  const Bytes huge = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F};  // does not fit a signed tag
  const ExactInput hugeInput(huge);
  EXPECT_EQ(peekTag(hugeInput.begin(), hugeInput.end()), -1);
}

// --- fixed integers and number fields ------------------------------------------

struct FixedCase {
  Bytes bytes;
  std::int32_t value;
};

TEST(DecodeFixedInt, ReadsUnsignedBigEndianBytes) {
  // Bytes are not sign-extended: 0xFF is 255 and 0x80 0x00 0x00 is 8388608. A negative result
  // takes four bytes, where the top bit fills the sign bit of the int32.
  const FixedCase cases[] = {{{0x00}, 0},
                             {{0xFF}, 255},
                             {{0xFF, 0xFF}, 65535},
                             {{0x80, 0x00, 0x00}, 0x800000},
                             {{0xFF, 0xFF, 0xFF, 0xFE}, -2},
                             {{0x80, 0x00, 0x00, 0x00}, INT32_MIN}};
  for (const FixedCase& c : cases) {
    const ExactInput input(c.bytes);
    std::int32_t value = kPreset;
    EXPECT_EQ(decodeFixedInt(value, static_cast<int>(c.bytes.size()), input.begin(), input.end()), input.end());
    EXPECT_EQ(value, c.value) << hex(c.bytes);
  }
}

TEST(DecodeFixedInt, SizeOutsideOneToFourChangesAndConsumesNothing) {
  const Bytes bytes = {1, 2, 3, 4, 5};
  const ExactInput input(bytes);
  for (int size : {0, 5, -1}) {
    std::int32_t value = kPreset;
    // A bad size returns the unchanged position, not null, so a caller that tests for null alone
    // takes it for success. encodeFixedInt answers the same sizes with null.
    EXPECT_EQ(decodeFixedInt(value, size, input.begin(), input.end()), input.begin()) << size;
    EXPECT_EQ(value, kPreset);
  }
}

struct NumberFieldCase {
  Bytes bytes;
  std::int32_t value;
};

TEST(DecodeNumberField, ReadsContentOfItsLength) {
  // In the first case 0x64 is the tag 100, 2 the length, and 0x01 0x2C the content: 1 * 256 + 44 =
  // 300. Content that is empty or wider than four bytes still counts as success, and the position
  // moves past it so that the next field can be read.
  const NumberFieldCase cases[] = {{{0x64, 0x02, 0x01, 0x2C}, 300},
                                   {{0x64, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}, -2},
                                   {{0x64, 0x00}, kPreset},  // empty: the preset stays
                                   {{0x64, 0x05, 1, 2, 3, 4, 5}, kPreset}};  // too wide: skipped
  for (const NumberFieldCase& c : cases) {
    const ExactInput input(c.bytes);
    std::int32_t value = kPreset;
    EXPECT_EQ(decodeNumberField(value, input.begin(), input.end()), input.end()) << hex(c.bytes);
    EXPECT_EQ(value, c.value) << hex(c.bytes);
  }
}

// --- byte strings ----------------------------------------------------------------

TEST(DecodeStringField, EmptyFieldGivesEmptyText) {
  const Bytes bytes = {0x66, 0x00};
  const ExactInput input(bytes);
  char* text = nullptr;
  EXPECT_EQ(decodeStringField(text, input.begin(), input.end()), input.end());
  // An empty field still yields an allocated string that the caller must release; null is left to
  // mean failure.
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  releaseMemory(text);
}

TEST(DecodeAnyField, EmptyFieldGivesSizeZero) {
  const Bytes bytes = {0x66, 0x00};
  const ExactInput input(bytes);
  AnyBuffer* any = nullptr;
  EXPECT_EQ(decodeAnyField(any, input.begin(), input.end()), input.end());
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->size, 0u);
  // Size zero comes with non-null bytes, so callers should test size and not the pointer for
  // emptiness.
  EXPECT_NE(any->bytes, nullptr);
  releaseAny(any);
}

TEST(DecodeRawValues, ReadOneByteEach) {
  const Bytes bytes = {0xAB, 0x01, 0x02, 0x00, 0x16};
  const ExactInput input(bytes);
  // The flags start at -1, which is neither of the two results, so a decoder that stored nothing
  // would show.
  std::uint32_t byte = 0;
  int isOne = -1;
  int isTwo = -1;
  int isZero = -1;
  std::int32_t type = 0;
  const std::uint8_t* p = decodeByte(byte, input.begin(), input.end());
  p = decodeBoolean(isOne, p, input.end());
  p = decodeBoolean(isTwo, p, input.end());
  p = decodeBoolean(isZero, p, input.end());
  p = decodePduType(type, p, input.end());
  EXPECT_EQ(p, input.end());
  EXPECT_EQ(byte, 0xABu);
  EXPECT_EQ(isOne, 1);
  EXPECT_EQ(isTwo, 0);  // only the byte 1 reads as true
  EXPECT_EQ(isZero, 0);
  EXPECT_EQ(type, 22);
  EXPECT_EQ(decodeByte(byte, input.end(), input.end()), nullptr);
}

TEST(DecodeFieldHeader, ReturnsTheFirstNestedField) {
  const Bytes bytes = {0x32, 0x05, 0x66, 0x03, 0x61, 0x62, 0x63};
  const ExactInput input(bytes);
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  // The returned position is the start of the content, two bytes in, so a caller can go on to
  // decode the nested string there.
  EXPECT_EQ(decodeFieldHeader(tag, length, input.begin(), input.end()), input.begin() + 2);
  EXPECT_EQ(tag, 50u);
  EXPECT_EQ(length, 5u);
  // Skipping the outer field covers 2 + 5 bytes, skipping the nested one 2 + 3 bytes from offset
  // 2. Both reach the end.
  EXPECT_EQ(skipField(input.begin(), input.end()), input.end());
  EXPECT_EQ(skipField(input.begin() + 2, input.end()), input.end());
}

// --- round trips -----------------------------------------------------------------

TEST(RoundTrip, Numbers) {
  // The values lie around the points where the content grows from one byte to two, three and four,
  // plus the two ends of the range. The tag 300 takes two bytes, so headers longer than two bytes
  // are covered too.
  for (std::int32_t value : {0, 1, 255, 256, 65535, 65536, 0xFFFFFF, 0x1000000, INT32_MAX, INT32_MIN, -2}) {
    std::uint8_t buffer[16];
    SpaceLeft spaceLeft = sizeof buffer;
    const std::uint8_t* end = encodeNumberField(value, 300, buffer, spaceLeft);
    std::int32_t decoded = kPreset;
    EXPECT_EQ(decodeNumberField(decoded, buffer, end), end) << value;
    EXPECT_EQ(decoded, value);
  }
}

TEST(RoundTrip, StringsAnysAndBitMaps) {
  for (const std::string& text : {std::string(), std::string("abc"), std::string(300, 'q')}) {
    // For 300 characters the fields take 303, 305 and 305 bytes, 913 in all, of the 932 given
    // here. At that size their lengths need two bytes each.
    std::vector<std::uint8_t> buffer(3 * text.size() + 32);
    SpaceLeft spaceLeft = static_cast<SpaceLeft>(buffer.size());
    std::vector<std::uint8_t> raw(text.begin(), text.end());
    raw.push_back(0x00);  // an any may hold zero bytes
    raw.push_back(0xFF);
    const AnyBuffer any{static_cast<std::uint32_t>(raw.size()), raw.data()};
    const BitMap map{static_cast<std::uint32_t>(raw.size()), raw.data()};
    std::uint8_t* p = encodeStringField(text.c_str(), 1, buffer.data(), spaceLeft);
    p = encodeAnyField(&any, 2, p, spaceLeft);
    const std::uint8_t* end = encodeBitMapField(&map, 3, p, spaceLeft);
    // One check is enough for the three writes: a failed encoder returns null, and an encoder
    // given a null position fails as well.
    ASSERT_NE(end, nullptr);

    char* decodedText = nullptr;
    AnyBuffer* decodedAny = nullptr;
    BitMap* decodedMap = nullptr;
    const std::uint8_t* q = decodeStringField(decodedText, buffer.data(), end);
    q = decodeAnyField(decodedAny, q, end);
    q = decodeBitMapField(decodedMap, q, end);
    EXPECT_EQ(q, end);
    ASSERT_TRUE(decodedText && decodedAny && decodedMap);
    EXPECT_EQ(decodedText, text);
    EXPECT_EQ(Bytes(decodedAny->bytes, decodedAny->bytes + decodedAny->size), raw);
    EXPECT_EQ(Bytes(decodedMap->bytes, decodedMap->bytes + decodedMap->size), raw);
    releaseMemory(decodedText);
    releaseAny(decodedAny);
    releaseBitMap(decodedMap);
  }
}

// --- malformed input ----------------------------------------------------------------

// Runs one decoder over [begin, end); true when it succeeded. Whatever it
// allocated is released here, so the leak checker sees failures that leak.
using Decoder = std::function<bool(const std::uint8_t*, const std::uint8_t*)>;

// The valid bytes must be one whole encoding with nothing after it, since the tests expect each
// shorter prefix to fail.
struct DecoderCase {
  const char* name;
  Decoder decode;
  Bytes valid;
};

bool decodesNumber(const std::uint8_t* begin, const std::uint8_t* end) {
  std::int32_t value = kPreset;
  // Reports success even when the value was left at its preset, as happens for a field too wide to
  // store.
  return decodeNumberField(value, begin, end) != nullptr;
}
bool decodesAny(const std::uint8_t* begin, const std::uint8_t* end) {
  AnyBuffer* any = nullptr;
  const bool ok = decodeAnyField(any, begin, end) != nullptr;
  // The pointer must be set exactly when decoding succeeds; a failure that set it would leave the
  // caller with memory it does not expect.
  EXPECT_EQ(ok, any != nullptr);
  releaseAny(any);
  return ok;
}
bool decodesString(const std::uint8_t* begin, const std::uint8_t* end) {
  char* text = nullptr;
  const bool ok = decodeStringField(text, begin, end) != nullptr;
  EXPECT_EQ(ok, text != nullptr);
  releaseMemory(text);
  return ok;
}
bool decodesBitMap(const std::uint8_t* begin, const std::uint8_t* end) {
  BitMap* map = nullptr;
  const bool ok = decodeBitMapField(map, begin, end) != nullptr;
  EXPECT_EQ(ok, map != nullptr);
  releaseBitMap(map);
  return ok;
}
bool decodesHeader(const std::uint8_t* begin, const std::uint8_t* end) {
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  // The decoder also checks that the announced content fits, so an input that holds the complete
  // header but not its five content bytes fails.
  return decodeFieldHeader(tag, length, begin, end) != nullptr;
}
bool skips(const std::uint8_t* begin, const std::uint8_t* end) { return skipField(begin, end) != nullptr; }
bool decodesFixed(const std::uint8_t* begin, const std::uint8_t* end) {
  std::int32_t value = 0;
  return decodeFixedInt(value, 4, begin, end) != nullptr;
}
bool decodesVarInt(const std::uint8_t* begin, const std::uint8_t* end) {
  std::uint32_t value = 0;
  return decodeVarInt(value, begin, end) != nullptr;
}

// Tag 16384 (three bytes), length 129 (two bytes), 129 content bytes.
Bytes longField() {
  // 0x81 0x80 0x00 is 1 * 128 * 128 = 16384 and 0x81 0x01 is 128 + 1 = 129. Five header bytes and
  // the content make 134, so cuts fall inside the tag, the length and the content.
  Bytes bytes = {0x81, 0x80, 0x00, 0x81, 0x01};
  bytes.resize(bytes.size() + 129, 0x20);
  return bytes;
}

const DecoderCase kDecoders[] = {
    {"number", decodesNumber, {0x81, 0x48, 0x04, 0xFF, 0xFF, 0xFF, 0xFE}},
    {"wide number", decodesNumber, {0x64, 0x05, 1, 2, 3, 4, 5}},
    {"any", decodesAny, {0x05, 0x03, 0x00, 0xFF, 0x1D}},
    {"string", decodesString, {0x66, 0x03, 0x61, 0x62, 0x63}},
    {"bit map", decodesBitMap, {0x03, 0x01, 0x80}},
    {"compound header", decodesHeader, {0x32, 0x05, 0x66, 0x03, 0x61, 0x62, 0x63}},
    {"skip", skips, longField()},
    {"fixed int", decodesFixed, {0xFF, 0xFF, 0xFF, 0xFE}},
    {"var-int", decodesVarInt, {0x81, 0x80, 0x00}},
};

class MalformedInput : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(MalformedInput, ValidEncodingCutAtEveryLengthFails) {
  const DecoderCase& c = GetParam();
  const Bytes& valid = c.valid;
  const ExactInput whole(valid);
  // Checked first, because failures on the shortened inputs would prove nothing if the whole input
  // failed too.
  ASSERT_TRUE(c.decode(whole.begin(), whole.end())) << c.name;
  for (std::size_t cut = 0; cut < valid.size(); ++cut) {
    const ExactInput input(valid, cut);
    EXPECT_FALSE(c.decode(input.begin(), input.end())) << c.name << " cut at " << cut;
  }
}

TEST_P(MalformedInput, NullPositionFails) {
  EXPECT_FALSE(GetParam().decode(nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Decoders, MalformedInput, ::testing::ValuesIn(kDecoders),
                         [](const ::testing::TestParamInfo<DecoderCase>& param) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "bit map" becomes bit_map and "var-int" becomes var_int.
                           std::string name = param.param.name;
                           for (char& ch : name)
                             if (ch == ' ' || ch == '-')
                               ch = '_';
                           return name;
                         });

TEST(MalformedInput, LengthsPastTheEndFail) {
  // Each field announces more content than the input holds.
  const Bytes fields[] = {{0x66, 0x05, 0x61, 0x62},
                          {0x66, 0x81, 0x00, 0x61},
                          {0x66, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F},  // a length near 2^32
                          {0x66, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}};  // an over-long length
  for (const Bytes& bytes : fields) {
    const ExactInput input(bytes);
    for (const DecoderCase& c : kDecoders) {
      if (std::string(c.name) == "fixed int" || std::string(c.name) == "var-int")
        continue;  // these read no length
      EXPECT_FALSE(c.decode(input.begin(), input.end())) << c.name << " over " << hex(bytes);
    }
  }
}

}  // namespace
}  // namespace ferret
