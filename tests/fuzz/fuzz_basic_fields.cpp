// Runs the basic field decoders over arbitrary bytes: every decoder from the
// start of the input, then a walk that picks a decoder per field by its tag,
// the way the record decoders do. Nothing may read past the end, crash or
// leak, and every position returned must lie inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/checked_memory.h"
#include "protocol/basic_encoding.h"
#include "protocol/diagnostic_record.h"

namespace {

using ferret::AnyBuffer;
using ferret::BitMap;
using ferret::DiagnosticRecord;

const std::uint8_t* begin_;
const std::uint8_t* end_;

void checkInside(const std::uint8_t* position) {
  if (position != nullptr && (position < begin_ || position > end_))
    std::abort();
}

// One decoder, chosen by kind; returns the position after it.
const std::uint8_t* decodeOne(unsigned kind, const std::uint8_t* position, const std::uint8_t* end) {
  const std::uint8_t* next = nullptr;
  switch (kind % 9) {
    case 0: {
      std::int32_t value = -1;
      next = ferret::decodeNumberField(value, position, end);
      break;
    }
    case 1: {
      AnyBuffer* any = nullptr;
      next = ferret::decodeAnyField(any, position, end);
      if ((next == nullptr) != (any == nullptr))
        std::abort();
      (void)ferret::anyToNumber(any);
      ferret::releaseAny(any);
      break;
    }
    case 2: {
      char* text = nullptr;
      next = ferret::decodeStringField(text, position, end);
      ferret::releaseMemory(text);
      break;
    }
    case 3: {
      BitMap* map = nullptr;
      next = ferret::decodeBitMapField(map, position, end);
      if (map != nullptr)
        (void)ferret::bitMapBit(map->size * 8 - 1, map);
      ferret::releaseBitMap(map);
      break;
    }
    case 4: {
      std::uint32_t tag = 0;
      std::uint32_t length = 0;
      next = ferret::decodeFieldHeader(tag, length, position, end);
      if (next != nullptr && static_cast<std::size_t>(end - next) < length)
        std::abort();
      break;
    }
    case 5: {
      DiagnosticRecord* record = nullptr;
      next = ferret::decodeDiagnosticRecord(record, position, end);
      ferret::releaseDiagnosticRecord(record);
      break;
    }
    case 6: {
      std::int32_t value = 0;
      next = ferret::decodeFixedInt(value, static_cast<int>(kind % 6), position, end);
      break;
    }
    case 7: {
      std::uint32_t value = 0;
      next = ferret::decodeVarInt(value, position, end);
      break;
    }
    default:
      next = ferret::skipField(position, end);
      break;
  }
  checkInside(next);
  return next;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  begin_ = data;
  end_ = data + size;
  for (unsigned kind = 0; kind < 9; ++kind)
    decodeOne(kind, data, end_);

  // A walk over consecutive fields; it must make progress or stop.
  const std::uint8_t* position = data;
  while (position != nullptr && position < end_) {
    const std::int32_t tag = ferret::peekTag(position, end_);
    if (tag < 0)
      break;
    const std::uint8_t* next = decodeOne(static_cast<unsigned>(tag), position, end_);
    if (next == position)
      break;  // a fixed integer of size 0 consumes nothing
    position = next;
  }
  return 0;
}
