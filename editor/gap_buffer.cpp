/*
 * Stores a text in one malloc'ed block as bytes, gap, bytes: [0, gapStart_) holds the text before
 * the gap and [gapEnd_, capacity_) the text after it. Inserting makes room, moves the gap to the
 * position and fills its front; erasing moves the gap there and widens it over the removed bytes.
 * A null from malloc is passed on as a failure before any member changes.
 */
#include "editor/gap_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace ferret {
namespace {

constexpr std::size_t kSmallestGap = 4096;

// The gap left after growing: an eighth of the text, at least kSmallestGap,
// so that a run of inserts reallocates O(log n) times.
std::size_t roomyCapacity(std::size_t needed) {
  // 8,000 bytes reserve 12,096. Above 32,768 the eighth is the larger share: 80,000 bytes reserve
  // 90,000.
  return needed + std::max(kSmallestGap, needed / 8);
}

}  // namespace

std::string TextPieces::joined() const {
  std::string text;
  text.reserve(size());
  text.append(first);
  text.append(second);
  return text;
}

GapBuffer::~GapBuffer() { release(); }

// The source keeps no block and zero counts, which is a valid empty buffer whose destructor has
// nothing to free.
GapBuffer::GapBuffer(GapBuffer&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      gapStart_(std::exchange(other.gapStart_, 0)),
      gapEnd_(std::exchange(other.gapEnd_, 0)) {}

GapBuffer& GapBuffer::operator=(GapBuffer&& other) noexcept {
  if (this != &other) {
    release();
    block_ = std::exchange(other.block_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    gapStart_ = std::exchange(other.gapStart_, 0);
    gapEnd_ = std::exchange(other.gapEnd_, 0);
  }
  return *this;
}

void GapBuffer::release() {
  std::free(block_);
  block_ = nullptr;
  capacity_ = gapStart_ = gapEnd_ = 0;
}

// Shifts only the bytes between the old and the new place of the gap, with memmove because the two
// ranges can overlap. Moving the gap [5, 8) to 2 copies bytes 2 to 4 onto 5 to 7 and leaves the
// gap at [2, 5). The position must not exceed size().
void GapBuffer::moveGap(std::size_t position) {
  if (position < gapStart_) {
    const std::size_t count = gapStart_ - position;
    std::memmove(block_ + gapEnd_ - count, block_ + position, count);
    gapStart_ -= count;
    gapEnd_ -= count;
  } else if (position > gapStart_) {
    const std::size_t count = position - gapStart_;
    std::memmove(block_ + gapStart_, block_ + gapEnd_, count);
    gapStart_ += count;
    gapEnd_ += count;
  }
}

bool GapBuffer::makeRoom(std::size_t needed) {
  if (gapLength() >= needed)
    return true;
  const std::size_t textSize = size();
  // Holds text and insert together to half the range of size_t, so that neither their sum nor the
  // extra gap of roomyCapacity can wrap around.
  if (needed > static_cast<std::size_t>(-1) / 2 - textSize)
    return false;
  const std::size_t newCapacity = roomyCapacity(textSize + needed);
  auto* grown = static_cast<char*>(std::malloc(newCapacity));
  if (grown == nullptr)
    return false;
  // The tail goes to the end of the new block, so gapStart_ stays as it is and all the new room
  // joins the gap.
  const std::size_t tail = capacity_ - gapEnd_;
  if (gapStart_ > 0)
    std::memcpy(grown, block_, gapStart_);
  if (tail > 0)
    std::memcpy(grown + newCapacity - tail, block_ + gapEnd_, tail);
  std::free(block_);
  block_ = grown;
  capacity_ = newCapacity;
  gapEnd_ = newCapacity - tail;
  return true;
}

// The bytes must not be a view into this buffer, since makeRoom may free the block and moveGap may
// shift it before they are copied.
bool GapBuffer::insert(std::size_t position, std::string_view bytes) {
  if (bytes.empty())
    return true;
  position = std::min(position, size());
  if (!makeRoom(bytes.size()))
    return false;
  moveGap(position);
  std::memcpy(block_ + gapStart_, bytes.data(), bytes.size());
  gapStart_ += bytes.size();
  return true;
}

void GapBuffer::erase(std::size_t position, std::size_t count) {
  position = std::min(position, size());
  count = std::min(count, size() - position);
  if (count == 0)
    return;
  moveGap(position);
  // The bytes to remove now follow the gap directly, so they are dropped without copying and the
  // block keeps its size.
  gapEnd_ += count;
}

char* GapBuffer::replaceWithUnfilled(std::size_t newSize) {
  if (newSize > static_cast<std::size_t>(-1) / 2)
    return nullptr;
  const std::size_t newCapacity = roomyCapacity(newSize);
  auto* block = static_cast<char*>(std::malloc(newCapacity));
  if (block == nullptr)
    return nullptr;
  // The old block goes only after the new one has been obtained, which keeps the text when malloc
  // fails.
  release();
  block_ = block;
  capacity_ = newCapacity;
  // With the gap in front, the text is one run that the caller can fill in order. For size 0 the
  // result points just past the block and is still not null.
  gapStart_ = 0;
  gapEnd_ = newCapacity - newSize;
  return block_ + gapEnd_;
}

void GapBuffer::truncate(std::size_t newSize) {
  if (newSize < size())
    erase(newSize, size() - newSize);
}

bool GapBuffer::assign(std::string_view bytes) {
  char* room = replaceWithUnfilled(bytes.size());
  if (room == nullptr)
    return false;
  if (!bytes.empty())
    std::memcpy(room, bytes.data(), bytes.size());
  return true;
}

TextPieces GapBuffer::pieces(std::size_t position, std::size_t count) const {
  position = std::min(position, size());
  count = std::min(count, size() - position);
  const std::size_t end = position + count;
  TextPieces result;
  if (position < gapStart_)
    result.first = std::string_view(block_ + position, std::min(end, gapStart_) - position);
  if (end > gapStart_) {
    // A range wholly after the gap goes into first, so second is used only when the range spans
    // the gap. With the gap at [5, 8), four bytes from 3 are block bytes 3 to 4 and 8 to 9.
    const std::size_t from = std::max(position, gapStart_);
    const std::string_view after(block_ + from + gapLength(), end - from);
    (result.first.empty() ? result.first : result.second) = after;
  }
  return result;
}

std::string_view GapBuffer::contiguous(std::size_t position, std::size_t count) {
  position = std::min(position, size());
  count = std::min(count, size() - position);
  if (position < gapStart_ && position + count > gapStart_) {
    // Move the gap to whichever end of the range is nearer.
    if (gapStart_ - position <= position + count - gapStart_)
      moveGap(position);
    else
      moveGap(position + count);
  }
  // The range now lies on one side of the gap, so first holds all of it.
  const TextPieces range = pieces(position, count);
  return range.first;
}

}  // namespace ferret
