#pragma once
// The 25-byte transport header in front of every message
// (transport/transport_header.h), shown field by field.

#include <cstddef>

#include "tools/ferret_dump/dump_printer.h"

namespace ferret::dump {

/// Shows the header whose 25 bytes are at header and at offset in the stream.
void dumpTransportHeader(DumpPrinter& printer, const char* header, std::size_t offset);

/// True when the header's length field holds at least one digit, as a
/// receiver needs to frame the body; otherwise the stream cannot be followed.
bool hasBodyLength(const char* header);

}  // namespace ferret::dump
