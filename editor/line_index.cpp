#include "editor/line_index.h"

#include <algorithm>
#include <cstring>

#include "editor/gap_buffer.h"

namespace ferret {
namespace {

void appendStarts(std::vector<std::size_t>& starts, std::string_view bytes, std::size_t base) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  for (const char* p = begin; p < end;) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (found == nullptr)
      break;
    const char* feed = static_cast<const char*>(found);
    starts.push_back(base + static_cast<std::size_t>(feed - begin) + 1);
    p = feed + 1;
  }
}

}  // namespace

void LineIndex::reset(const GapBuffer& text) {
  starts_.clear();
  const TextPieces all = text.all();
  appendStarts(starts_, all.first, 0);
  appendStarts(starts_, all.second, all.first.size());
  gapStart_ = gapEnd_ = starts_.size();
  textSize_ = text.size();
}

void LineIndex::reset(std::string_view bytes) {
  starts_.clear();
  appendStarts(starts_, bytes, 0);
  gapStart_ = gapEnd_ = starts_.size();
  textSize_ = bytes.size();
}

std::size_t LineIndex::lineStart(std::size_t line) const {
  return line == 0 ? 0 : entry(line - 1);
}

std::size_t LineIndex::entriesUpTo(std::size_t offset) const {
  std::size_t low = 0;
  std::size_t high = starts_.size() - gapLength();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (entry(middle) <= offset)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

std::size_t LineIndex::lineOf(std::size_t offset) const {
  return entriesUpTo(offset);
}

void LineIndex::moveGap(std::size_t k) {
  // Entries that cross the gap change from one way of storing to the other.
  while (gapStart_ > k) {
    --gapStart_;
    --gapEnd_;
    starts_[gapEnd_] = textSize_ - starts_[gapStart_];
  }
  while (gapStart_ < k) {
    starts_[gapStart_] = textSize_ - starts_[gapEnd_];
    ++gapStart_;
    ++gapEnd_;
  }
}

void LineIndex::makeRoom(std::size_t needed) {
  if (gapLength() >= needed)
    return;
  const std::size_t tail = starts_.size() - gapEnd_;
  const std::size_t used = gapStart_ + tail;
  const std::size_t grown = used + needed + std::max<std::size_t>(64, (used + needed) / 4);
  std::vector<std::size_t> larger(grown);
  std::copy(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(gapStart_), larger.begin());
  std::copy(starts_.end() - static_cast<std::ptrdiff_t>(tail), starts_.end(),
            larger.end() - static_cast<std::ptrdiff_t>(tail));
  starts_.swap(larger);
  gapEnd_ = starts_.size() - tail;
}

void LineIndex::inserted(std::size_t position, std::string_view bytes) {
  moveGap(entriesUpTo(position));
  textSize_ += bytes.size();  // entries after the gap keep their distance from the end
  std::size_t count = 0;
  for (char c : bytes)
    count += c == '\n' ? 1 : 0;
  if (count == 0)
    return;
  makeRoom(count);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n')
      starts_[gapStart_++] = position + i + 1;
}

void LineIndex::erased(std::size_t position, std::size_t count) {
  count = std::min(count, textSize_ - std::min(position, textSize_));
  if (count == 0)
    return;
  moveGap(entriesUpTo(position));
  // Starts in (position, position + count] followed a removed line feed.
  while (gapEnd_ < starts_.size() && textSize_ - starts_[gapEnd_] <= position + count)
    ++gapEnd_;
  textSize_ -= count;
}

}  // namespace ferret
