#pragma once
// The bytes of an edited text, kept in one block with a movable gap.
//
// The gap sits where the last edit happened, so typing and deleting there
// cost O(1) amortised; an edit elsewhere first moves the gap, which costs the
// distance moved. Bytes are stored exactly as given (NUL, CR, any 8-bit).
//
// Every growing operation reports running out of memory by returning false
// and leaves the text as it was, so a window can say "not enough memory"
// instead of the program ending. Read access never moves the gap except
// contiguous(), which exists for callers that need one flat view (drawing a
// line, handing a line to a parser).

#include <cstddef>
#include <string>
#include <string_view>

namespace ferret {

/// Up to two views that together are a range of a GapBuffer, in text order.
struct TextPieces {
  std::string_view first;
  std::string_view second;

  std::size_t size() const { return first.size() + second.size(); }
  /// The range as one string (a copy).
  std::string joined() const;
};

/// Bytes with a gap at the last edit position.
class GapBuffer {
 public:
  GapBuffer() = default;
  ~GapBuffer();
  GapBuffer(const GapBuffer&) = delete;
  GapBuffer& operator=(const GapBuffer&) = delete;
  GapBuffer(GapBuffer&& other) noexcept;
  GapBuffer& operator=(GapBuffer&& other) noexcept;

  /// Number of bytes of text (the gap not counted).
  std::size_t size() const { return capacity_ - gapLength(); }
  bool empty() const { return size() == 0; }
  /// The byte at position (position < size()).
  char at(std::size_t position) const {
    return position < gapStart_ ? block_[position] : block_[position + gapLength()];
  }

  /// Inserts bytes before position (position <= size()); false when out of memory.
  bool insert(std::size_t position, std::string_view bytes);
  /// Removes count bytes from position on (clamped to the end).
  void erase(std::size_t position, std::size_t count);
  /// Replaces the whole text by bytes; false (text unchanged) when out of memory.
  bool assign(std::string_view bytes);
  /// Empties the text and returns room for exactly size bytes that the caller
  /// fills (e.g. straight from a file); null (text unchanged) when out of memory.
  char* replaceWithUnfilled(std::size_t size);
  /// Removes the last count bytes again (after a short fill).
  void truncate(std::size_t newSize);

  /// count bytes from position (both clamped) as at most two views, without copying.
  TextPieces pieces(std::size_t position, std::size_t count) const;
  /// The whole text as at most two views.
  TextPieces all() const { return pieces(0, size()); }
  /// A copy of count bytes from position (both clamped).
  std::string copy(std::size_t position, std::size_t count) const { return pieces(position, count).joined(); }
  /// count bytes from position (clamped) as one view; moves the gap out of
  /// the range when it lies inside. Valid until the next change.
  std::string_view contiguous(std::size_t position, std::size_t count);

  /// Bytes reserved in total (text and gap), for memory figures.
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t gapLength() const { return gapEnd_ - gapStart_; }
  void moveGap(std::size_t position);
  bool makeRoom(std::size_t needed);
  void release();

  char* block_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t gapStart_ = 0;
  std::size_t gapEnd_ = 0;
};

}  // namespace ferret
