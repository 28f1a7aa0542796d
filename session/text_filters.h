#pragma once
// What the client does to texts from a server before it keeps or shows them.
//
// Escape sequences (recognised the same way everywhere):
//   ESC '(' x  or  ESC ')' x : ESC and the next byte are dropped (2 bytes)
//   ESC anything else        : ESC and the next 4 bytes are dropped (5 bytes)
//   a sequence that runs past the end of the text ends the text there.
//
// The TEXT filter of a retrieved document, byte by byte:
//   tab and 0x20-0x7E kept; LF and CR each become one line end "\n";
//   escape sequences and every other byte (controls, 0x7F-0xFF) dropped.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ferret {

inline constexpr std::uint8_t kEscapeByte = 0x1B;
/// The document type whose text is filtered; any other type is kept byte for byte.
inline constexpr const char* kTextDocumentType = "TEXT";

/// Writes the bytes of a document of type TEXT, as they go to the spool file,
/// to out (room for size bytes: the filter never lengthens a text); returns
/// how many it wrote.
std::size_t filterDocumentText(const std::uint8_t* bytes, std::size_t size, char* out);

/// The same, as a string.
std::string filterDocumentText(const std::uint8_t* bytes, std::size_t size);

/// Removes escape sequences from a zero-terminated text in place (bytes are
/// copied down over them); returns text. Null is returned unchanged.
char* stripEscapes(char* text);

/// Cleans a headline in place: escape sequences removed, leading blanks
/// skipped, trailing characters outside 0x20-0x7E cut (never the first
/// character of the result). Returns where the cleaned text starts; null for null.
char* cleanHeadline(char* text);

}  // namespace ferret
