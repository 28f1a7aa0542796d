#pragma once
// A DocumentReference as the dump shows it: on the wire inside a SearchInfo
// (plain fields 116 or 107, 133, then for a chunk 100, 108 and 109 read by
// position), and as decoded from the terms of a retrieval query.

#include <cstdint>
#include <string>

#include "protocol/wais_info_records.h"
#include "tools/ferret_dump/dissection.h"

namespace ferret::dump {

/// Dumps the reference whose document id field (tag 107 or 116) is at position.
const std::uint8_t* dumpDocumentReference(Dissection& dissection, const std::uint8_t* position, Extent inner);

/// Shows a reference that was decoded rather than read from the wire (no offsets).
void printDocumentReference(DumpPrinter& printer, const DocumentReference& reference);

/// "1 (byte range)"; unknown types are shown as the bare number.
std::string chunkTypeValue(std::int32_t chunkType);

}  // namespace ferret::dump
