#pragma once
// The fields that InitializeRequest and InitializeResponse share.
//
// Fields 1-4 come first and in this order, and are read by position without
// looking at their tags: 3 protocol version (03 01 80), 4 options (a bit map
// of the five option flags), 5 preferred message size, 6 maximum record size.
// Then the optional fields 7 id/authentication, 8 implementation id,
// 9 implementation name, 10 implementation version (strings) and 2 reference
// id (any), read in any order.

#include <array>
#include <cstdint>

#include "protocol/field_table.h"
#include "protocol/initialize_units.h"
#include "protocol/wais_tags.h"

namespace ferret {

/// Writes fields 1-4.
std::uint8_t* encodeInitLeadingFields(const OptionFlags& options, std::int32_t preferredMessageSize,
                                      std::int32_t maximumRecordSize, std::uint8_t* position, SpaceLeft& spaceLeft);
/// Reads fields 1-4 by position; the protocol version is read and discarded.
const std::uint8_t* decodeInitLeadingFields(OptionFlags& options, std::int32_t& preferredMessageSize,
                                            std::int32_t& maximumRecordSize, const std::uint8_t* position,
                                            const std::uint8_t* end);

/// The optional fields of an initialization unit, in writing order;
/// read-only slots for a const unit.
template <typename Unit>
FieldsOf<Unit, 5> initOptionalFields(Unit& unit) {
  return {{
      {tags::kIdAuthentication, &unit.idAuthentication},
      {tags::kImplementationId, &unit.implementationId},
      {tags::kImplementationName, &unit.implementationName},
      {tags::kImplementationVersion, &unit.implementationVersion},
      {tags::kReferenceId, &unit.referenceId},
  }};
}

}  // namespace ferret
