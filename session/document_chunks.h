#pragma once
// How a document is cut into the byte ranges of a retrieval.
//
// Chunk k of a document of size bytes covers [k * 27000, min((k + 1) * 27000,
// size)); there are ceil(size / 27000) chunks and a document of size 0 (or a
// negative size) has none. Arithmetic is 64-bit so that any 32-bit size is cut
// without overflow.

#include <algorithm>
#include <cstdint>

namespace ferret {

/// The largest byte range asked for in one retrieval request.
inline constexpr std::int32_t kChunkSize = 27000;

/// One byte range [from, to) of a document.
struct ChunkRange {
  std::int32_t from;
  std::int32_t to;
};

/// Number of chunks of a document of size bytes.
constexpr std::int32_t chunkCount(std::int32_t size) {
  return size <= 0 ? 0 : static_cast<std::int32_t>((static_cast<std::int64_t>(size) - 1) / kChunkSize + 1);
}

/// The range of chunk index of a document of size bytes.
constexpr ChunkRange chunkRange(std::int32_t index, std::int32_t size) {
  const std::int64_t from = static_cast<std::int64_t>(index) * kChunkSize;
  const std::int64_t to = std::min<std::int64_t>(from + kChunkSize, size);
  return ChunkRange{static_cast<std::int32_t>(from), static_cast<std::int32_t>(to)};
}

}  // namespace ferret
