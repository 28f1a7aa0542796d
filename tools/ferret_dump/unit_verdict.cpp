/*
 * Runs the codec decoder that matches a PDU type over a body and hands back only where that
 * decoder stopped. The switch picks the decoder and its owner type as a pair, and one template
 * does the decoding and the release for them.
 */
#include "tools/ferret_dump/unit_verdict.h"

#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/search_units.h"

namespace ferret::dump {

namespace {

/// Decodes one unit with the codec's decoder and releases what it built;
/// only where the decoder stopped matters here.
template <typename Owner, typename Unit>
const std::uint8_t* decodeAndRelease(const std::uint8_t* (*decode)(Unit*&, const std::uint8_t*, const std::uint8_t*),
                                     const std::uint8_t* body, const std::uint8_t* end) {
  Unit* unit = nullptr;
  const std::uint8_t* stop = decode(unit, body, end);
  // Takes ownership so that the unit is released on return; the stop position was read beforehand
  // and does not depend on it.
  const Owner owner(unit);
  return stop;
}

}  // namespace

const std::uint8_t* decodeWithCodec(std::int32_t pduType, const std::uint8_t* body, const std::uint8_t* end) {
  switch (pduType) {
    case kInitializeRequestPdu: return decodeAndRelease<OwnedInitializeRequest>(decodeInitializeRequest, body, end);
    case kInitializeResponsePdu: return decodeAndRelease<OwnedInitializeResponse>(decodeInitializeResponse, body, end);
    case kSearchRequestPdu: return decodeAndRelease<OwnedSearchRequest>(decodeSearchRequest, body, end);
    case kSearchResponsePdu: return decodeAndRelease<OwnedSearchResponse>(decodeSearchResponse, body, end);
    // An unknown type gives the same null as a refused unit.
    default: return nullptr;
  }
}

}  // namespace ferret::dump
