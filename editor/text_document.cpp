/*
 * Keeps the bytes of a text and the index of its lines in step, and answers questions about lines,
 * characters and words on top of them. A change goes through in a fixed order: the bytes first,
 * then a new revision number, then the line index, and the observer last, so that the observer can
 * already query the new text. Character steps depend on the line they are in, because each line is
 * judged as UTF-8 or single bytes on its own.
 */
#include "editor/text_document.h"

#include <algorithm>

#include "base/utf8_sequence.h"

namespace ferret {

bool TextDocument::assign(std::string_view bytes) {
  const std::size_t before = size();
  if (!bytes_.assign(bytes))
    return false;
  bump();
  lines_.reset(bytes_);
  decideLineEnding();
  tell(0, before, size());
  return true;
}

char* TextDocument::startFill(std::size_t size) {
  const std::size_t before = this->size();
  char* room = bytes_.replaceWithUnfilled(size);
  if (room != nullptr) {
    bump();
    // The old size is gone from the buffer by now, but finishFill must report it to the observer.
    // Until finishFill runs, the line index still describes the old text.
    sizeBeforeFill_ = before;
  }
  return room;
}

void TextDocument::tell(std::size_t offset, std::size_t removed, std::size_t inserted) {
  if (observer_ != nullptr)
    observer_->textReplaced(offset, removed, inserted);
}

void TextDocument::bump() {
  // One count for all documents, so that no two states of any text share a number.
  static std::uint64_t lastRevision = 0;
  revision_ = ++lastRevision;
}

void TextDocument::finishFill(std::size_t filled) {
  bytes_.truncate(filled);
  bump();
  lines_.reset(bytes_);
  decideLineEnding();
  tell(0, sizeBeforeFill_, size());
}

void TextDocument::decideLineEnding() {
  lineEnding_ = LineEnding::kLf;
  if (lineCount() < 2)
    return;
  const std::size_t feed = lineStart(1) - 1;
  if (feed > 0 && at(feed - 1) == '\r')
    lineEnding_ = LineEnding::kCrLf;
}

bool TextDocument::insert(std::size_t offset, std::string_view bytes) {
  if (offset > size())
    offset = size();
  if (!bytes_.insert(offset, bytes))
    return false;
  bump();
  lines_.inserted(offset, bytes);
  tell(offset, 0, bytes.size());
  return true;
}

void TextDocument::erase(TextRange range) {
  if (range.start >= size() || range.empty())
    return;
  // A range reaching past the end is cut, so the index and the observer get the count really
  // removed.
  const std::size_t count = std::min(range.size(), size() - range.start);
  bytes_.erase(range.start, count);
  bump();
  lines_.erased(range.start, count);
  tell(range.start, count, 0);
}

std::size_t TextDocument::nextLineStart(std::size_t line) const {
  return line + 1 < lineCount() ? lineStart(line + 1) : size();
}

std::size_t TextDocument::lineEnd(std::size_t line) const {
  if (line + 1 >= lineCount())
    return size();
  std::size_t end = lineStart(line + 1) - 1;  // the line feed
  // The first test matters for a text that begins with a LF: end is 0 there, and end - 1 would
  // wrap round.
  if (end > lineStart(line) && at(end - 1) == '\r')
    --end;
  return end;
}

std::string_view TextDocument::lineText(std::size_t line) {
  const std::size_t start = lineStart(line);
  return bytes_.contiguous(start, lineEnd(line) - start);
}

std::string TextDocument::lineCopy(std::size_t line) const {
  const std::size_t start = lineStart(line);
  return bytes_.copy(start, lineEnd(line) - start);
}

std::string TextDocument::withOwnLineEnds(std::string_view text) const {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      result.append(newline());
    } else {
      result.push_back(c);
    }
  }
  return result;
}

bool TextDocument::lineIsUtf8(std::size_t line) const {
  // Revisions are shared out across all documents, so a matching revision and line mean the bytes
  // are unchanged.
  if (lastUtf8_.revision != revision_ || lastUtf8_.line != line) {
    const std::size_t start = lineStart(line);
    const TextPieces bytes = pieces(start, lineEnd(line) - start);
    // A sequence cut by the gap is looked at whole.
    const bool utf8 = bytes.second.empty() ? isUtf8Text(bytes.first) : isUtf8Text(bytes.joined());
    lastUtf8_ = {revision_, line, utf8};
  }
  return lastUtf8_.utf8;
}

std::size_t TextDocument::nextCharacter(std::size_t offset) const {
  if (offset >= size())
    return size();
  const std::size_t line = lineOf(offset);
  const std::size_t end = lineEnd(line);
  if (offset >= end)
    return nextLineStart(line);  // the line end is one character
  const auto byte = static_cast<unsigned char>(at(offset));
  if (byte < 0x80 || !lineIsUtf8(line))
    return offset + 1;
  // The bytes are gathered one at a time because the gap may split them. Four is the longest UTF-8
  // sequence, and stopping at the line end keeps the line end out of it.
  char buffer[4];
  const std::size_t available = std::min<std::size_t>(4, end - offset);
  for (std::size_t i = 0; i < available; ++i)
    buffer[i] = at(offset + i);
  char32_t code = 0;
  const std::size_t length = utf8SequenceAt(std::string_view(buffer, available), 0, code);
  return offset + (length == 0 ? 1 : length);
}

std::size_t TextDocument::characterStart(std::size_t offset) const {
  if (offset == 0 || offset >= size())
    return std::min(offset, size());
  const std::size_t line = lineOf(offset);
  const std::size_t start = lineStart(line);
  const std::size_t end = lineEnd(line);
  if (offset > end)
    return end;  // between the CR and LF of a line end
  if ((static_cast<unsigned char>(at(offset)) & 0xC0) != 0x80 || !lineIsUtf8(line))
    return offset;
  // The line is valid UTF-8 here, so the lead byte is at most three bytes back.
  std::size_t back = offset;
  while (back > start && offset - back < 3 && (static_cast<unsigned char>(at(back)) & 0xC0) == 0x80)
    --back;
  return back;
}

std::size_t TextDocument::previousCharacter(std::size_t offset) const {
  if (offset == 0)
    return 0;
  offset = std::min(offset, size());
  const std::size_t line = lineOf(offset);
  const std::size_t start = lineStart(line);
  // Offset 0 has returned already, so a line starting here has a line before it.
  if (offset == start)
    return lineEnd(line - 1);  // over the previous line's end
  return characterStart(offset - 1);
}

std::size_t TextDocument::characterEnd(std::size_t offset) const {
  const std::size_t start = characterStart(offset);
  return start == offset ? start : nextCharacter(start);
}

bool TextDocument::isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         byte == '_' || byte >= 0x80;
}

// Leaves the current word, then the gap after it: in "ab, cd" offset 1 goes to 2 and then to 4.
std::size_t TextDocument::nextWord(std::size_t offset) const {
  const std::size_t end = size();
  while (offset < end && isWordByte(at(offset)))
    ++offset;
  while (offset < end && !isWordByte(at(offset)))
    ++offset;
  return offset;
}

// Works the other way round, gap first: in "ab, cd" offset 4 goes back to 2 and then to 0, the
// start of "ab".
std::size_t TextDocument::previousWord(std::size_t offset) const {
  offset = std::min(offset, size());
  while (offset > 0 && !isWordByte(at(offset - 1)))
    --offset;
  while (offset > 0 && isWordByte(at(offset - 1)))
    --offset;
  return offset;
}

std::size_t TextDocument::reservedBytes() const {
  return bytes_.capacity() + lines_.reservedBytes();
}

}  // namespace ferret
