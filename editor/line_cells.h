#pragma once
// How one line of text is laid out in screen cells, without a terminal.
//
// A line that is well-formed UTF-8 is read as UTF-8 characters; any other
// line byte by byte (the screen shows it in the PC character set). A tab
// reaches to the next multiple of 8 cells; East Asian wide and fullwidth
// characters take two cells; everything else, control bytes included (the
// screen shows those as a stand-in), takes one.
//
// The widget draws a line with CellWalker and places the cursor with
// cellOf / offsetAt; the editor core uses the same functions to keep the
// column when the cursor goes up and down. Offsets are relative to the line.

#include <cstddef>
#include <string_view>

namespace ferret {

/// One character of a line as laid out.
struct CellCharacter {
  std::size_t offset = 0;  // first byte, relative to the line
  std::size_t length = 0;  // bytes
  std::size_t cell = 0;    // first cell
  std::size_t width = 0;   // cells
  char32_t code = 0;       // the Unicode character on a UTF-8 line, else the byte (0-255)
};

/// Cells taken by the character code (1 or 2; tabs are the caller's).
std::size_t characterCells(char32_t code);

/// Walks the characters of a line in order.
class CellWalker {
 public:
  /// utf8: whether the line is read as UTF-8 (isUtf8Text of the line).
  CellWalker(std::string_view line, bool utf8);
  explicit CellWalker(std::string_view line);

  bool done() const { return current_.offset >= line_.size(); }
  /// The character at the walker (only when !done()).
  const CellCharacter& current() const { return current_; }
  void advance();
  bool utf8() const { return utf8_; }
  /// The first cell after the characters walked so far.
  std::size_t cell() const { return current_.cell; }

 private:
  void decode();

  std::string_view line_;
  bool utf8_;
  CellCharacter current_;
};

/// First cell of the character at offset; the line's width for offset >= its size.
/// An offset inside a character counts as that character's start.
std::size_t cellOf(std::string_view line, std::size_t offset);
/// The same when it is known whether the whole line is UTF-8 (line may then be
/// just the part before offset).
std::size_t cellOf(std::string_view line, std::size_t offset, bool utf8);
/// Start of the character that covers cell (the one starting there, or the
/// wide character or tab it falls into); the line's size beyond its end.
std::size_t offsetAt(std::string_view line, std::size_t cell);
std::size_t offsetAt(std::string_view line, std::size_t cell, bool utf8);
/// Cells of the whole line.
std::size_t lineCells(std::string_view line);

}  // namespace ferret
