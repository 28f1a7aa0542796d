/*
 * Writes the tree line by line, with field() joining name and value and passing the result to
 * line(), which adds the offset column and indentation.
 */
#include "tools/ferret_dump/dump_printer.h"

#include <cstdio>
#include <string>

namespace ferret::dump {

namespace {

constexpr int kOffsetDigits = 8;

std::string offsetColumn(std::size_t offset) {
  // Eight digits and two blanks make ten columns, so derived lines stay aligned with the others.
  if (offset == kNoOffset)
    return std::string(kOffsetDigits + 2, ' ');
  char text[32];
  std::snprintf(text, sizeof text, "%0*zx  ", kOffsetDigits, offset);
  return text;
}

}  // namespace

void DumpPrinter::line(std::size_t offset, std::string_view text) {
  if (showOffsets_)
    out_ << offsetColumn(offset);
  out_ << std::string(static_cast<std::size_t>(2 * depth_), ' ') << text << '\n';
}

void DumpPrinter::field(std::size_t offset, std::string_view name, std::string_view value) {
  std::string text(name);
  text += ": ";
  text += value;
  line(offset, text);
}

}  // namespace ferret::dump
