#pragma once
// Character classes of the C locale, for the program's text parsers.
//
// The parsers must not depend on the user's locale, and <cctype> takes an
// int that has to be converted from char with care; these take a char as it
// stands, so bytes 80-FF are never white space or digits.

namespace ferret {

/// Whether c is one of the six white-space characters of the C locale.
constexpr bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Whether c is a decimal digit.
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace ferret
