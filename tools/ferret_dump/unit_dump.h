#pragma once
// The body of one message: the unit's envelope (length, PDU type), its fixed
// fields, its tagged fields and its trailer, walked field by field; then the
// codec's decoder gives its verdict on the same bytes.
//
//   PDU type  unit                fixed fields                     trailer
//   20        InitializeRequest   -                                none
//   21        InitializeResponse  result                           InitResponseInfo (required)
//   22        SearchRequest       three bounds, replace indicator  query (type "1") or SearchInfo
//   23        SearchResponse      status, three counts             SearchResponseInfo (required)

#include <cstdint>

#include "tools/ferret_dump/dissection.h"

namespace ferret::dump {

/// Dumps the unit that fills [body, end); false when it is malformed (the
/// dissection then holds the failure).
bool dumpUnit(Dissection& dissection, const std::uint8_t* body, const std::uint8_t* end);

}  // namespace ferret::dump
