/*
 * Keeps the offset after each line feed in a sorted array with a gap. Entries before the gap count
 * from the text's beginning, those after it from its end, and entry() turns both into offsets.
 * reset builds the array by a scan; after that inserted and erased must be told of every change in
 * order, because the index keeps no link to the text. Both first move the gap to the edit and then
 * change textSize_, which shifts all later starts at once.
 */
#include "editor/line_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "editor/gap_buffer.h"

namespace ferret {
namespace {

// Calls found(i) for each line feed bytes[i], in order; sixteen bytes at a
// time where SSE2 is there.
template <typename Found>
void forEachFeed(std::string_view bytes, Found found) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i feeds = _mm_set1_epi8('\n');
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    // Each bit of the mask stands for one byte of the block. The lowest set bit is the earliest
    // feed and mask &= mask - 1 clears it, so found receives rising offsets.
    for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feeds))); mask != 0;
         mask &= mask - 1)
      found(i + static_cast<std::size_t>(std::countr_zero(mask)));
  }
#endif
  for (; i < bytes.size(); ++i)
    if (bytes[i] == '\n')
      found(i);
}

std::size_t countFeeds(std::string_view bytes) {
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i feeds = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= bytes.size()) {
    // Up to 255 blocks add their matches (each -1) into byte counters, then sum them.
    __m128i counters = zero;
    // A byte counter holds at most 255, so a further block could wrap it to zero before the sum is
    // taken.
    for (int block = 0; block < 255 && i + 16 <= bytes.size(); ++block, i += 16) {
      const __m128i bytesHere = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytesHere, feeds));
    }
    // Adds up the eight counters of each half into a 64-bit sum; the two sums are then added to
    // count.
    const __m128i sums = _mm_sad_epu8(counters, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < bytes.size(); ++i)
    count += bytes[i] == '\n' ? 1 : 0;
  return count;
}

void appendStarts(std::vector<std::size_t>& starts, std::string_view bytes, std::size_t base) {
  forEachFeed(bytes, [&starts, base](std::size_t i) { starts.push_back(base + i + 1); });
}

}  // namespace

void LineIndex::reset(const GapBuffer& text) {
  starts_.clear();
  const TextPieces all = text.all();
  starts_.reserve(countFeeds(all.first) + countFeeds(all.second));
  appendStarts(starts_, all.first, 0);
  appendStarts(starts_, all.second, all.first.size());
  // The gap starts out empty behind the last entry, because all entries were stored as offsets
  // from the beginning.
  gapStart_ = gapEnd_ = starts_.size();
  textSize_ = text.size();
}

void LineIndex::reset(std::string_view bytes) {
  starts_.clear();
  starts_.reserve(countFeeds(bytes));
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
    // The starts rise strictly, so halving finds the count. With starts 3 and 6, offset 2 gives 0
    // and offset 3 gives 1.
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
    // textSize_ must still be the size that the stored distances were measured from. In a text of
    // 100 bytes, a start at 40 is kept as 60 once it lies after the gap.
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
  // Grows by a quarter, at least 64 entries: 100 used and 1 needed give 165, 1,000 used and 1
  // needed give 1,251.
  const std::size_t grown = used + needed + std::max<std::size_t>(64, (used + needed) / 4);
  std::vector<std::size_t> larger(grown);
  std::copy(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(gapStart_), larger.begin());
  std::copy(starts_.end() - static_cast<std::ptrdiff_t>(tail), starts_.end(),
            larger.end() - static_cast<std::ptrdiff_t>(tail));
  starts_.swap(larger);
  gapEnd_ = starts_.size() - tail;
}

void LineIndex::inserted(std::size_t position, std::string_view bytes) {
  // A start equal to position stays before the gap: bytes put in at the start of a line join that
  // line, and its start does not move.
  moveGap(entriesUpTo(position));
  textSize_ += bytes.size();  // entries after the gap keep their distance from the end
  const std::size_t count = countFeeds(bytes);
  if (count == 0)
    return;
  makeRoom(count);
  // The new starts are all greater than position and rise, so the array stays sorted.
  forEachFeed(bytes, [this, position](std::size_t i) { starts_[gapStart_++] = position + i + 1; });
}

void LineIndex::erased(std::size_t position, std::size_t count) {
  // The inner min keeps the subtraction from wrapping when position lies past the end; count then
  // becomes 0.
  count = std::min(count, textSize_ - std::min(position, textSize_));
  if (count == 0)
    return;
  moveGap(entriesUpTo(position));
  // Starts in (position, position + count] followed a removed line feed.
  while (gapEnd_ < starts_.size() && textSize_ - starts_[gapEnd_] <= position + count)
    ++gapEnd_;
  // Distances after the gap now give the shifted starts. Removing 3 bytes at 2 from a 6-byte text
  // with starts 3 and 6 drops the 3 and turns the 6 into 3.
  textSize_ -= count;
}

}  // namespace ferret
