#pragma once
// Where the lines of a text start, kept up to date through every edit.
//
// A line ends after each line feed; line 0 starts at offset 0, so a text of n
// line feeds has n + 1 lines (the last one possibly empty). The starts live
// in an array with a gap at the last edited line: starts before the gap are
// stored as offsets from the text's beginning, starts after it as distances
// from the text's end. An edit inside one line therefore touches no entry at
// all, and an edit elsewhere converts only the entries the gap passes over.
// lineStart is O(1) and lineOf a binary search; nothing scans the text except
// reset and the inserted bytes themselves.
//
// TextDocument owns one and feeds it every change; it is public for tests and
// for callers that keep their own bytes.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ferret {

class GapBuffer;

/// Line starts of a text, updated by the edits made to it.
class LineIndex {
 public:
  /// Rebuilds the index for the whole of text (one scan).
  void reset(const GapBuffer& text);
  /// Rebuilds the index for bytes (one scan).
  void reset(std::string_view bytes);

  /// bytes were inserted before position.
  void inserted(std::size_t position, std::string_view bytes);
  /// count bytes were removed from position on.
  void erased(std::size_t position, std::size_t count);

  /// Number of lines: line feeds + 1.
  std::size_t lineCount() const { return starts_.size() - gapLength() + 1; }
  /// Offset of the first byte of line (line < lineCount()).
  std::size_t lineStart(std::size_t line) const;
  /// The line that contains offset (the last line for offset == text size).
  std::size_t lineOf(std::size_t offset) const;
  /// Size of the indexed text.
  std::size_t textSize() const { return textSize_; }
  /// Bytes reserved for the starts, for memory figures.
  std::size_t reservedBytes() const { return starts_.capacity() * sizeof(std::size_t); }

 private:
  std::size_t gapLength() const { return gapEnd_ - gapStart_; }
  // Start of line k + 1 (entry k).
  std::size_t entry(std::size_t k) const {
    return k < gapStart_ ? starts_[k] : textSize_ - starts_[k + gapLength()];
  }
  // Number of entries that start at or before offset.
  std::size_t entriesUpTo(std::size_t offset) const;
  void moveGap(std::size_t k);
  void makeRoom(std::size_t needed);

  std::vector<std::size_t> starts_;  // entry k: the start of line k + 1
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
  std::size_t textSize_ = 0;
};

}  // namespace ferret
