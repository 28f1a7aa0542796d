/*
 * Runs readDecimal over two tables: text with a number at its front must give a value, a range
 * flag and a length, and text without one must give nothing. A number outside the bounds is still
 * a result, with the nearer bound as its value.
 */
#include "base/decimal_reader.h"

#include <gtest/gtest.h>

#include <climits>

namespace ferret {
namespace {

TEST(DecimalReader, NumbersAtTheFrontWithinBounds) {
  struct Case {
    const char* text;
    long lowest, highest;
    long value;
    bool inRange;
    // Counts from the start of the text, blanks and sign included: " \t+42 rest" gives 2 + 1 + 2 =
    // 5.
    std::size_t length;
  };
  const Case cases[] = {
      {"210", 0, 65535, 210, true, 3},
      {" \t+42 rest", -100, 100, 42, true, 5},
      {"-17x", -100, 100, -17, true, 3},
      {"007", 0, 10, 7, true, 3},
      {"65536", 0, 65535, 65535, false, 5},                        // one past the top
      {"-5", 0, 65535, 0, false, 2},                               // below the bottom
      {"99999999999999999999999999", 0, 40, 40, false, 26},        // never overflows
      {"-99999999999999999999999999", LONG_MIN, LONG_MAX, LONG_MIN, false, 27},
      {"9223372036854775807", LONG_MIN, LONG_MAX, LONG_MAX, true, 19},
      {"-9223372036854775808", LONG_MIN, LONG_MAX, LONG_MIN, true, 20},
      {"-0", 1, 9, 1, false, 2},
  };
  for (const Case& c : cases) {
    const auto number = readDecimal(c.text, c.lowest, c.highest);
    // Fatal, because the lines below dereference number, which is undefined when it is empty.
    ASSERT_TRUE(number.has_value()) << c.text;
    EXPECT_EQ(number->value, c.value) << c.text;
    EXPECT_EQ(number->inRange, c.inRange) << c.text;
    EXPECT_EQ(number->length, c.length) << c.text;
  }
}

TEST(DecimalReader, NoDigitIsNoNumber) {
  for (const char* text : {"", "   ", "+", "- 5", "x12", "\n"})
    EXPECT_FALSE(readDecimal(text, 0, 100).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace ferret
