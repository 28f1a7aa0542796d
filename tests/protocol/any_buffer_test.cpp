/*
 * Checks how flags are packed into bit maps and read back, how byte buffers convert to numbers and
 * text, and who owns the memory. A buffer goes from an allocated block into buildAny, through a
 * conversion or copy, and ends in releaseAny, while text from anyToString goes to releaseMemory.
 * Copies and text conversions keep null apart from empty: null stays null, and an empty buffer
 * gives a real, empty result.
 */
#include "protocol/any_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/checked_memory.h"

namespace ferret {
namespace {

// Hands a fresh heap block to buildAny, which takes it over: callers release the result with
// releaseAny and do not free the block themselves.
AnyBuffer* anyOf(const std::string& bytes) {
  auto* copy = static_cast<std::uint8_t*>(checkedAlloc(bytes.size()));
  std::memcpy(copy, bytes.data(), bytes.size());
  return buildAny(static_cast<std::uint32_t>(bytes.size()), copy);
}

TEST(BuildBitMap, SetsBitsFromTheMostSignificantEnd) {
  // Flag 0 lands in the top bit, so 1,0,1,1,0 becomes 1011 0 and three padding zeros: 1011 0000,
  // or 0xB0.
  const int flags[] = {1, 0, 1, 1, 0};
  BitMap* map = buildBitMap(5, flags);
  ASSERT_EQ(map->size, 1u);
  EXPECT_EQ(map->bytes[0], 0xB0);
  releaseBitMap(map);
}

TEST(BuildBitMap, RoundsUpToWholeBytesAndLeavesTrailingBitsClear) {
  // The nonzero flags are 7, 8 and 16: the last bit of byte 0 and the first bits of bytes 1 and 2.
  const int flags[] = {0, 0, 0, 0, 0, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, -1};
  BitMap* map = buildBitMap(17, flags);
  ASSERT_EQ(map->size, 3u);
  EXPECT_EQ(map->bytes[0], 0x01);
  EXPECT_EQ(map->bytes[1], 0x80);  // any nonzero flag sets its bit
  EXPECT_EQ(map->bytes[2], 0x80);
  // The loop also covers the seven padding bits, so i < 17 must be tested before flags[i] is read.
  for (std::uint32_t i = 0; i < 24; ++i)
    EXPECT_EQ(bitMapBit(i, map), i < 17 && flags[i] != 0 ? 1 : 0) << i;
  releaseBitMap(map);

  BitMap* empty = buildBitMap(0, nullptr);
  EXPECT_EQ(empty->size, 0u);
  EXPECT_EQ(bitMapBit(0, empty), 0);
  releaseBitMap(empty);
}

TEST(BitMapBit, IndexBeyondTheMapIsClear) {
  std::uint8_t byte = 0x01;
  const BitMap map{1, &byte};
  EXPECT_EQ(bitMapBit(7, &map), 1);
  EXPECT_EQ(bitMapBit(0, &map), 0);
  // Index 8 is the first one outside a one-byte map.
  EXPECT_EQ(bitMapBit(8, &map), 0);
  EXPECT_EQ(bitMapBit(UINT32_MAX, &map), 0);
  EXPECT_EQ(bitMapBit(0, nullptr), 0);
}

struct NumberCase {
  const char* text;
  long number;
};

TEST(AnyToNumber, ReadsDecimalText) {
  // Leading white space and one sign are accepted and reading stops at the first other non-digit,
  // so text without digits gives 0. The last case is one more than a 32-bit int holds.
  const NumberCase cases[] = {{"42", 42},     {"  -17", -17}, {"+5", 5},   {"12abc", 12},
                              {"abc", 0},     {"", 0},        {"\n 7", 7}, {"-", 0},
                              {"2147483648", 2147483648L}};
  for (const NumberCase& c : cases) {
    AnyBuffer* any = anyOf(c.text);
    EXPECT_EQ(anyToNumber(any), c.number) << c.text;
    releaseAny(any);
  }
  EXPECT_EQ(anyToNumber(nullptr), 0);
  AnyBuffer* huge = anyOf("99999999999999999999999");
  // A number too large for long is clamped, not wrapped.
  EXPECT_EQ(anyToNumber(huge), LONG_MAX);
  releaseAny(huge);
}

TEST(AnyToNumber, StopsAtTheEndOfTheBytes) {
  // The bytes carry no terminator; the digits after size must not be read.
  auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(4));
  std::memcpy(bytes, "1234", 4);
  AnyBuffer* any = buildAny(2, bytes);
  EXPECT_EQ(anyToNumber(any), 12);
  releaseAny(any);
}

TEST(TextConversions, RoundTripAndKeepNull) {
  AnyBuffer* any = stringToAny("hello");
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->size, 5u);
  EXPECT_EQ(std::memcmp(any->bytes, "hello", 5), 0);
  char* text = anyToString(any);
  EXPECT_STREQ(text, "hello");
  releaseMemory(text);
  releaseAny(any);

  AnyBuffer* empty = stringToAny("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->size, 0u);
  char* emptyText = anyToString(empty);
  EXPECT_STREQ(emptyText, "");
  releaseMemory(emptyText);
  releaseAny(empty);

  EXPECT_EQ(stringToAny(nullptr), nullptr);
  EXPECT_EQ(anyToString(nullptr), nullptr);
}

TEST(CopyAny, MakesAnIndependentCopy) {
  // The explicit length keeps the zero byte and the b after it; a plain literal would end at the
  // a.
  AnyBuffer* original = anyOf(std::string("a\0b", 3));
  AnyBuffer* copy = copyAny(original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->bytes, original->bytes);
  original->bytes[0] = 'z';
  EXPECT_EQ(copy->size, 3u);
  EXPECT_EQ(std::memcmp(copy->bytes, "a\0b", 3), 0);
  releaseAny(original);
  releaseAny(copy);

  EXPECT_EQ(copyAny(nullptr), nullptr);
  // This buffer lives on the stack and owns nothing, so only its copy is released.
  const AnyBuffer noBytes{0, nullptr};
  AnyBuffer* copyOfNothing = copyAny(&noBytes);
  ASSERT_NE(copyOfNothing, nullptr);
  EXPECT_EQ(copyOfNothing->bytes, nullptr);
  releaseAny(copyOfNothing);
}

// An empty buffer that has bytes keeps a non-null (empty) bytes pointer in
// its copies, distinct from the original's.
TEST(CopyAny, EmptyBuffersKeepNonNullBytes) {
  std::uint8_t byte = 0;
  const AnyBuffer emptyView{0, &byte};
  for (AnyBuffer* copy : {copyAny(&emptyView), stringToAny("")}) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->size, 0u);
    EXPECT_NE(copy->bytes, nullptr);
    EXPECT_NE(copy->bytes, &byte);
    releaseAny(copy);
  }
}

TEST(Release, AcceptsNull) {
  releaseAny(nullptr);
  releaseBitMap(nullptr);
}

}  // namespace
}  // namespace ferret
