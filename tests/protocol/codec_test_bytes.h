#pragma once
// Helpers shared by the codec tests: byte vectors, exact-size input copies
// (so the sanitizer sees any read past the end) and hex printing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferret::testing_bytes {

using Bytes = std::vector<std::uint8_t>;

/// A heap block holding exactly the first length bytes of bytes.
struct ExactInput {
  ExactInput(const Bytes& bytes, std::size_t length)
      : block(new std::uint8_t[length == 0 ? 0 : length]), size(length) {
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), block.get());
  }
  explicit ExactInput(const Bytes& bytes) : ExactInput(bytes, bytes.size()) {}
  const std::uint8_t* begin() const { return block.get(); }
  const std::uint8_t* end() const { return block.get() + size; }

  std::unique_ptr<std::uint8_t[]> block;
  std::size_t size;
};

inline std::string hex(const std::uint8_t* begin, const std::uint8_t* end) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t* p = begin; p < end; ++p) {
    if (!text.empty())
      text += ' ';
    text += kDigits[*p >> 4];
    text += kDigits[*p & 0xF];
  }
  return text;
}

inline std::string hex(const Bytes& bytes) { return hex(bytes.data(), bytes.data() + bytes.size()); }

}  // namespace ferret::testing_bytes
