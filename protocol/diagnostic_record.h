#pragma once
// A diagnostic from a server, carried inside the WAIS part of a search response.
//
//   offset size content
//        0    1 tag 28 (0x1C)
//        1    2 L, big-endian: bytes from offset 3 up to and including the
//               flag byte, i.e. 3 + text length; at most 0xFFFE
//        3    2 the two code characters
//        5  L-3 the text, no terminator (absent when L = 3)
//      2+L    1 the flag byte (read back sign-extended)
//      3+L    1 0x1D, terminator, not counted in L
//
// The decoder fails when L < 3 or when the record, its terminator included,
// runs past the end of the input.

#include <cstdint>

#include "protocol/basic_encoding.h"

namespace ferret {

inline constexpr std::uint32_t kDiagnosticTag = 28;
inline constexpr std::uint8_t kDiagnosticTerminator = 0x1D;
inline constexpr std::uint32_t kMaxDiagnosticLength = 0xFFFE;

/// One diagnostic: a flag byte, a two-character code and an optional text (owned).
struct DiagnosticRecord {
  std::int16_t flag;
  char code[3];
  char* text;
};

/// A new record with its own copy of text (duplicateString); code gives two characters.
DiagnosticRecord* buildDiagnosticRecord(std::int16_t flag, const char* code, const char* text);
void releaseDiagnosticRecord(DiagnosticRecord* record);
/// Writes nothing for null; a text longer than 0xFFFE - 3 characters is cut.
std::uint8_t* encodeDiagnosticRecord(const DiagnosticRecord* record, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeDiagnosticRecord(DiagnosticRecord*& record, const std::uint8_t* position,
                                           const std::uint8_t* end);

}  // namespace ferret
