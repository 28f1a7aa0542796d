/*
 * Encodes and decodes the four leading fields of both initialization units in one fixed order,
 * letting a null position pass through the later calls so that the bit maps made here are released
 * on failure too.
 */
#include "protocol/init_fields.h"

namespace ferret {

std::uint8_t* encodeInitLeadingFields(const OptionFlags& options, std::int32_t preferredMessageSize,
                                      std::int32_t maximumRecordSize, std::uint8_t* position, SpaceLeft& spaceLeft) {
  std::array<int, kOptionFlagCount> flags{};
  for (int i = 0; i < kOptionFlagCount; ++i)
    flags[i] = options[i];
  BitMap* optionBits = buildBitMap(kOptionFlagCount, flags.data());
  position = encodeProtocolVersionField(position, spaceLeft);
  position = encodeBitMapField(optionBits, tags::kOptions, position, spaceLeft);
  releaseBitMap(optionBits);
  // The decoder reads both sizes by position, so neither may be -1: that would write no field, and
  // the next one would be taken for it.
  position = encodeNumberField(preferredMessageSize, tags::kPreferredMessageSize, position, spaceLeft);
  return encodeNumberField(maximumRecordSize, tags::kMaximumRecordSize, position, spaceLeft);
}

const std::uint8_t* decodeInitLeadingFields(OptionFlags& options, std::int32_t& preferredMessageSize,
                                            std::int32_t& maximumRecordSize, const std::uint8_t* position,
                                            const std::uint8_t* end) {
  BitMap* version = nullptr;
  BitMap* optionBits = nullptr;
  // Preset because a number of length 0 or of more than 4 bytes is skipped without a write, which
  // leaves -1 here.
  preferredMessageSize = kAbsentNumber;
  maximumRecordSize = kAbsentNumber;
  position = decodeBitMapField(version, position, end);
  position = decodeBitMapField(optionBits, position, end);
  position = decodeNumberField(preferredMessageSize, position, end);
  position = decodeNumberField(maximumRecordSize, position, end);
  for (int i = 0; i < kOptionFlagCount; ++i)
    options[i] = static_cast<std::int16_t>(bitMapBit(static_cast<std::uint32_t>(i), optionBits));
  releaseBitMap(version);
  releaseBitMap(optionBits);
  return position;
}

}  // namespace ferret
