#pragma once
// An edited text: its bytes, its lines and its line-end convention.
//
// The widget reads the text line by line: lineCount(), lineStart(),
// lineEnd() (the offset before the line's CR LF or LF) and lineText() (one
// flat view of a line, valid until the next change). Offsets are byte
// offsets into the text; every change goes through insert() and erase() so
// the line index stays right.
//
// The bytes are exactly the file's: nothing is converted on the way in or
// out. The convention for new line ends (LF or CR LF) is taken from the first
// line end of the loaded text and only applies to line ends the user adds.
//
// Characters: a CR LF pair is one character; on a line that is valid UTF-8
// a UTF-8 sequence is one character; anything else is one byte per character
// (the screen shows such lines in the PC character set). Words are runs of
// ASCII letters and digits, '_' and bytes of 0x80 and above.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/gap_buffer.h"
#include "editor/line_index.h"

namespace ferret {

/// How the text ends its lines.
enum class LineEnding { kLf, kCrLf };

/// A range of the text, start <= end.
struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;

  std::size_t size() const { return end - start; }
  bool empty() const { return start == end; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// Told of every change of a TextDocument, just after it is made.
class TextObserver {
 public:
  virtual ~TextObserver() = default;
  /// removed bytes at offset were replaced by inserted bytes (a load
  /// replaces everything: offset 0, the old size, the new size).
  virtual void textReplaced(std::size_t offset, std::size_t removed, std::size_t inserted) = 0;
};

/// Bytes + line index + line-end convention.
class TextDocument {
 public:
  TextDocument() = default;

  /// Replaces the text by bytes (line ends decided from them); false when out of memory.
  bool assign(std::string_view bytes);
  /// Empties the text and returns room for size bytes to be filled (a file's
  /// contents); call finishFill with the number actually filled. Null when
  /// out of memory (text unchanged).
  char* startFill(std::size_t size);
  void finishFill(std::size_t filled);
  /// Takes the convention from the text's first line end (assign and finishFill do this).
  void decideLineEnding();

  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  char at(std::size_t offset) const { return bytes_.at(offset); }
  TextPieces pieces(std::size_t offset, std::size_t count) const { return bytes_.pieces(offset, count); }
  std::string copy(std::size_t offset, std::size_t count) const { return bytes_.copy(offset, count); }
  std::string copy(TextRange range) const { return copy(range.start, range.size()); }
  /// The whole text, for saving.
  TextPieces all() const { return bytes_.all(); }
  /// count bytes from offset as one view (may move the gap).
  std::string_view contiguous(std::size_t offset, std::size_t count) { return bytes_.contiguous(offset, count); }

  /// Inserts bytes before offset; false when out of memory (text unchanged).
  bool insert(std::size_t offset, std::string_view bytes);
  /// Removes the range.
  void erase(TextRange range);

  std::size_t lineCount() const { return lines_.lineCount(); }
  std::size_t lineOf(std::size_t offset) const { return lines_.lineOf(offset); }
  std::size_t lineStart(std::size_t line) const { return lines_.lineStart(line); }
  /// Offset just before the line's end (its LF, or the CR of a CR LF); the
  /// text's size for the last line.
  std::size_t lineEnd(std::size_t line) const;
  /// Start of the following line; the text's size for the last line.
  std::size_t nextLineStart(std::size_t line) const;
  /// The bytes of line without its line end, as one view valid until the next change.
  std::string_view lineText(std::size_t line);
  /// The same as a copy, for const callers.
  std::string lineCopy(std::size_t line) const;

  LineEnding lineEnding() const { return lineEnding_; }
  void setLineEnding(LineEnding ending) { lineEnding_ = ending; }
  /// "\n" or "\r\n".
  std::string_view newline() const { return lineEnding_ == LineEnding::kCrLf ? "\r\n" : "\n"; }
  /// text with each of its line ends (CR LF, LF or a lone CR) made the text's convention.
  std::string withOwnLineEnds(std::string_view text) const;

  /// The character boundary after offset (offset < size()).
  std::size_t nextCharacter(std::size_t offset) const;
  /// The character boundary before offset (offset > 0).
  std::size_t previousCharacter(std::size_t offset) const;
  /// offset moved back to the start of the character it falls into.
  std::size_t characterStart(std::size_t offset) const;
  /// offset moved on to the end of the character it falls into (offset
  /// itself when it is a character start).
  std::size_t characterEnd(std::size_t offset) const;
  /// Start of the next word after offset (the text's size when none).
  std::size_t nextWord(std::size_t offset) const;
  /// Start of the word before offset (0 when none).
  std::size_t previousWord(std::size_t offset) const;
  /// Whether the byte is part of a word.
  static bool isWordByte(char c);

  /// Whether line is read as UTF-8 (all of it well-formed UTF-8); the
  /// answer for the last line asked is kept until the next change. Pass it
  /// to CellWalker to spare the walker a second look at the line.
  bool lineIsUtf8(std::size_t line) const;

  /// A number that changes with every change of the text (and is never shared
  /// by two texts), for caches.
  std::uint64_t revision() const { return revision_; }

  /// Bytes reserved for text and line index, for memory figures.
  std::size_t reservedBytes() const;

  /// Sets the one observer told of changes (null for none); it must outlive
  /// its place here or be taken away first.
  void setObserver(TextObserver* observer) { observer_ = observer; }
  TextObserver* observer() const { return observer_; }

 private:
  void bump();
  void tell(std::size_t offset, std::size_t removed, std::size_t inserted);

  struct Utf8Answer {
    std::uint64_t revision = static_cast<std::uint64_t>(-1);
    std::size_t line = 0;
    bool utf8 = false;
  };

  GapBuffer bytes_;
  LineIndex lines_;
  LineEnding lineEnding_ = LineEnding::kLf;
  std::uint64_t revision_ = 0;
  mutable Utf8Answer lastUtf8_;
  TextObserver* observer_ = nullptr;
  std::size_t sizeBeforeFill_ = 0;
};

}  // namespace ferret
