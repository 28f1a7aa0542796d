#pragma once
// A diagnostic record inside a SearchResponseInfo (layout in
// protocol/diagnostic_record.h): its length, code, text and flag, and its
// terminator when it is not the usual 0x1D (the decoder does not look at it).

#include <cstdint>

#include "tools/ferret_dump/dissection.h"

namespace ferret::dump {

/// Dumps the diagnostic whose tag (28) is at position.
const std::uint8_t* dumpDiagnostic(Dissection& dissection, const std::uint8_t* position, Extent inner);

}  // namespace ferret::dump
