/*
 * Converts between byte offsets in a line and screen cells. CellWalker decodes one character at a
 * time and carries the offset and cell reached so far, since a tab's width depends on the cell
 * where it starts. offsetAt and lineCells drive a walker, while cellOf has its own loop with the
 * same rules, so a change to widths or decoding has to be made in both. The overloads without a
 * utf8 flag test the line with isUtf8Text first.
 */
#include "editor/line_cells.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "base/utf8_sequence.h"

namespace ferret {
namespace {

constexpr std::size_t kTabStop = 8;

struct CodeRange {
  char32_t first;
  char32_t last;
};

// East Asian wide and fullwidth characters, sorted.
constexpr std::array<CodeRange, 44> kWide = {{
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0xA4CF},   {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
}};
// Must stay sorted like kWide, because inRanges searches it by halves.
constexpr std::array<CodeRange, 6> kWideHigh = {{
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

template <std::size_t N>
bool inRanges(const std::array<CodeRange, N>& ranges, char32_t code) {
  // Finds the first range that starts after code, so only the range before it can hold the code.
  // For 0x2616 that is 0x2614 to 0x2615, whose end is too low, and the answer is false.
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), code,
                                   [](char32_t value, const CodeRange& range) { return value < range.first; });
  return it != ranges.begin() && code <= std::prev(it)->last;
}

}  // namespace

std::size_t characterCells(char32_t code) {
  // Codes below the first range of kWide, Latin letters among them, skip both searches.
  if (code < 0x1100)
    return 1;
  return inRanges(kWide, code) || inRanges(kWideHigh, code) ? 2 : 1;
}

CellWalker::CellWalker(std::string_view line, bool utf8) : line_(line), utf8_(utf8) { decode(); }

CellWalker::CellWalker(std::string_view line) : CellWalker(line, isUtf8Text(line)) {}

void CellWalker::decode() {
  // At the end of the line the length, width and code of the last character stay behind in
  // current_, while offset and cell already describe the end. That is why cell() may be read after
  // the walk and current() may not.
  if (done())
    return;
  const auto byte = static_cast<unsigned char>(line_[current_.offset]);
  // These values stand when no UTF-8 sequence is found at a high byte, so the walk still moves on
  // by one byte.
  current_.length = 1;
  current_.code = byte;
  if (utf8_ && byte >= 0x80) {
    char32_t code = 0;
    const std::size_t length = utf8SequenceAt(line_, current_.offset, code);
    if (length > 0) {
      current_.length = length;
      current_.code = code;
    }
  }
  // A tab at cell 5 takes 3 cells, one at cell 8 takes all 8.
  if (current_.code == '\t')
    current_.width = kTabStop - current_.cell % kTabStop;
  else
    current_.width = utf8_ ? characterCells(current_.code) : 1;
}

void CellWalker::advance() {
  if (done())
    return;
  current_.offset += current_.length;
  current_.cell += current_.width;
  decode();
}

std::size_t cellOf(std::string_view line, std::size_t offset) { return cellOf(line, offset, isUtf8Text(line)); }

std::size_t cellOf(std::string_view line, std::size_t offset, bool utf8) {
  // The walk of CellWalker, with plain bytes taken without decoding: the
  // cursor's cell is asked after every key, on lines of any length.
  offset = std::min(offset, line.size());
  std::size_t cell = 0;
  for (std::size_t i = 0; i < offset;) {
    const auto byte = static_cast<unsigned char>(line[i]);
    std::size_t length = 1;
    std::size_t width = 1;
    if (byte == '\t') {
      width = kTabStop - cell % kTabStop;
    } else if (byte >= 0x80 && utf8) {
      char32_t code = 0;
      const std::size_t sequence = utf8SequenceAt(line, i, code);
      if (sequence > 0) {
        length = sequence;
        width = characterCells(code);
      }
    }
    // With a three-byte character at the start of the line, offset 2 stops here and gives cell 0.
    if (i + length > offset)
      break;  // offset falls inside this character
    i += length;
    cell += width;
  }
  return cell;
}

std::size_t offsetAt(std::string_view line, std::size_t cell) { return offsetAt(line, cell, isUtf8Text(line)); }

std::size_t offsetAt(std::string_view line, std::size_t cell, bool utf8) {
  CellWalker walker(line, utf8);
  // Passes each character that ends at or before cell. In a line of a letter, a tab and a letter,
  // the tab covers cells 1 to 7, so those cells give offset 1 and cell 8 gives offset 2.
  while (!walker.done() && walker.current().cell + walker.current().width <= cell)
    walker.advance();
  return walker.done() ? line.size() : walker.current().offset;
}

std::size_t lineCells(std::string_view line) {
  CellWalker walker(line);
  while (!walker.done())
    walker.advance();
  return walker.cell();
}

}  // namespace ferret
