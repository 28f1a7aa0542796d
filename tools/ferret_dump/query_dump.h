#pragma once
// The trailer of a retrieval request (query type "1"): the query any field
// (tag 21) decoded term by term with the codec's term decoder, then the
// document references that the terms name.
//
//   query (106 bytes)
//     attribute: un re ig ig ig ig = 01 02 03
//     ...
//     operator: "a"
//     named documents
//       DocumentReference
//         document id: 01 02 03

#include <cstdint>

#include "tools/ferret_dump/dissection.h"

namespace ferret::dump {

/// Dumps the query field at position, which must end within outer.
const std::uint8_t* dumpQuery(Dissection& dissection, const std::uint8_t* position, Extent outer);

}  // namespace ferret::dump
