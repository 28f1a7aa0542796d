#pragma once
// How the dump shows the values of a message: texts quoted with every byte
// that is not printable ASCII escaped (\n, \t, \r, \\, \", \xNN), byte strings
// as blank-separated upper-case hex pairs, cut after kHexPreviewBytes with
// "... (N bytes)" so that a 27000-byte document text stays one short line.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ferret::dump {

/// Bytes of a byte string shown before it is abbreviated.
inline constexpr std::size_t kHexPreviewBytes = 64;

/// "1 byte", "27000 bytes".
std::string byteCount(std::size_t count);

/// bytes as a quoted text with escapes.
std::string quoteText(std::span<const std::uint8_t> bytes);
/// A zero-terminated text quoted the same way.
std::string quoteText(const char* text);
/// bytes as hex pairs, abbreviated after kHexPreviewBytes; "(empty)" for none.
std::string hexBytes(std::span<const std::uint8_t> bytes);
/// hex pairs, followed by the quoted text when the string is short and wholly
/// printable (document ids and query values are often text).
std::string byteString(std::span<const std::uint8_t> bytes);

}  // namespace ferret::dump
