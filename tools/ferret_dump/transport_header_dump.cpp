/*
 * Prints the fixed fields of a transport header and tells whether its length can be used. The
 * length is shown as a number through lengthValue, the other fields as quoted raw bytes taken from
 * a table of offsets.
 */
#include "tools/ferret_dump/transport_header_dump.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "base/character_classes.h"
#include "tools/ferret_dump/text_rendering.h"
#include "transport/transport_header.h"

namespace ferret::dump {

namespace {

struct HeaderField {
  const char* name;
  int offset;
  int size;
};

// The length is missing here because it is shown apart, ahead of these.
constexpr HeaderField kHeaderFields[] = {
    {"type", kTransportTypeOffset, 1},
    {"version", kTransportVersionOffset, 1},
    {"server name", kTransportServerNameOffset, kTransportServerNameSize},
    {"compression", kTransportCompressionOffset, 1},
    {"encoding", kTransportEncodingOffset, 1},
    {"checksum", kTransportChecksumOffset, 1},
};

// A view and not a copy, so it is valid only while the header buffer is.
std::span<const std::uint8_t> bytesAt(const char* header, int offset, int size) {
  return {reinterpret_cast<const std::uint8_t*>(header) + offset, static_cast<std::size_t>(size)};
}

// The number the receiver reads, and the field itself when it is not ten plain digits.
std::string lengthValue(const char* header) {
  std::string value = std::to_string(readTransportHeader(header));
  // A field padded with blanks, for instance, is shown as the number followed by the raw ten
  // characters, so that the padding stays visible.
  if (!std::all_of(header, header + kTransportLengthDigits, isDigit))
    value += " (field " + quoteText(bytesAt(header, 0, kTransportLengthDigits)) + ")";
  return value;
}

}  // namespace

// One digit is enough here, while lengthValue wants all ten before it leaves out the raw field.
bool hasBodyLength(const char* header) { return std::any_of(header, header + kTransportLengthDigits, isDigit); }

// Reads the full header without a check, so the caller must have received all of it.
void dumpTransportHeader(DumpPrinter& printer, const char* header, std::size_t offset) {
  printer.line(offset, "transport header");
  Indent indent(printer);
  printer.field(offset, "length", lengthValue(header));
  for (const HeaderField& field : kHeaderFields)
    printer.field(offset + static_cast<std::size_t>(field.offset), field.name,
                  quoteText(bytesAt(header, field.offset, field.size)));
}

}  // namespace ferret::dump
