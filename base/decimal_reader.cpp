/*
 * Parses a signed decimal at the front of a text in one pass: white space, sign, digits, then the
 * clamp into the caller's bounds. Digits are gathered as an unsigned magnitude that stops growing
 * just past the bound for the sign, so the conversion to long at the end cannot overflow.
 */
#include "base/decimal_reader.h"

#include <algorithm>

#include "base/character_classes.h"

namespace ferret {

std::optional<DecimalNumber> readDecimal(std::string_view text, long lowest, long highest) {
  std::size_t position = 0;
  while (position < text.size() && isWhiteSpace(text[position]))
    ++position;
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-'))
    negative = text[position++] == '-';
  if (position == text.size() || !isDigit(text[position]))
    return std::nullopt;
  // The magnitude is gathered up to one past the bound of its sign: enough to
  // tell that it lies outside, never enough to overflow.
  const unsigned long bound = negative ? (lowest < 0 ? 0UL - static_cast<unsigned long>(lowest) : 0UL)
                                       : (highest > 0 ? static_cast<unsigned long>(highest) : 0UL);
  const unsigned long beyond = bound + 1;
  unsigned long magnitude = 0;
  // The loop goes on after the magnitude has stopped growing, so that length covers the whole row
  // of digits.
  for (; position < text.size() && isDigit(text[position]); ++position) {
    const auto digit = static_cast<unsigned long>(text[position] - '0');
    // With highest 99, beyond is 100: "1234" gives 1, 12, then 100 because 12 > 10, and stays at
    // 100.
    magnitude = magnitude > beyond / 10 ? beyond : std::min(magnitude * 10 + digit, beyond);
  }
  DecimalNumber number;
  number.length = position;
  if (magnitude == beyond) {
    number.inRange = false;
    number.value = negative ? lowest : highest;
    return number;
  }
  // Negating magnitude - 1 and then subtracting one reaches the lowest long without forming its
  // positive counterpart, which long cannot hold.
  const long value = negative ? (magnitude == 0 ? 0L : -static_cast<long>(magnitude - 1) - 1)
                              : static_cast<long>(magnitude);
  // The clamp matters when the bounds exclude zero: with 5 to 10, "3" gets this far, becomes 5 and
  // is marked out of range.
  number.value = std::clamp(value, lowest, highest);
  number.inRange = number.value == value;
  return number;
}

}  // namespace ferret
