#pragma once
// The envelope of every Z39.50 unit:
//
//   offset size content
//        0    2 L, big-endian: the bytes that follow this field and belong to
//               the unit proper
//        2    1 PDU type (20-23)
//        3    . the unit's fixed fields, untagged, in table order
//        .    . the unit's tagged fields
//      2+L rest the trailer, not counted in L: one field with the WAIS part
//
// Decoders take the end of the message as well: a counted part that runs past
// it fails, and a response whose required trailer is missing fails.

#include <cstdint>

namespace ferret {

inline constexpr std::int32_t kInitializeRequestPdu = 20;
inline constexpr std::int32_t kInitializeResponsePdu = 21;
inline constexpr std::int32_t kSearchRequestPdu = 22;
inline constexpr std::int32_t kSearchResponsePdu = 23;

/// The five option flags of the initialization units (options bits 0-4).
inline constexpr int kOptionFlagCount = 5;

/// The query type of a retrieval: its trailer is a query (tag 21), not a SearchInfo (tag 99).
inline constexpr const char* kRetrievalQueryType = "1";

}  // namespace ferret
