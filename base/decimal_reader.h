#pragma once
// The one reader of decimal numbers in program text: configuration values,
// type table flags, ports, question files, result lines.
//
// A number is optional white space (blanks, tabs, line ends), an optional
// '+' or '-', and at least one digit; the digits end at the first character
// that is not one. The value is clamped into the bounds the caller gives, so
// a long row of digits never overflows; whether the number as written lay
// within them is reported beside it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace ferret {

/// A decimal number read from the front of a text.
struct DecimalNumber {
  long value = 0;          ///< the number, clamped into [lowest, highest]
  bool inRange = true;     ///< false when the number as written lies outside the bounds
  std::size_t length = 0;  ///< characters read: white space, sign and digits
};

/// The number at the front of text (see the top of this header), or nullopt
/// when no digit follows the white space and the sign. lowest <= highest.
std::optional<DecimalNumber> readDecimal(std::string_view text, long lowest, long highest);

}  // namespace ferret
