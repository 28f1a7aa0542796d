#pragma once
// The state of dumping one message body: where its bytes sit in the input
// stream (for offsets), the printer, and the first thing found wrong.
//
// The walkers of the dump take a position and an Extent (the end of what
// encloses the field and its name for messages) and return the position after
// what they dumped, or null once fail() has recorded a failure.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ferret_dump/dump_printer.h"

namespace ferret::dump {

/// The end of an enclosing part and what it is called ("message", "DocumentHeader").
struct Extent {
  const std::uint8_t* end;
  std::string_view name;
};

/// A malformed message: where, in which record, and what is wrong.
struct DumpFailure {
  std::size_t offset;
  std::string context;
  std::string problem;
};

/// "offset 1234 (0x4d2): SearchResponse: field runs past the end of the message".
std::string describeFailure(const DumpFailure& failure);

class Dissection {
 public:
  /// bytes is the first byte of the body, which lies at streamOffset in the input.
  Dissection(DumpPrinter& printer, const std::uint8_t* bytes, std::size_t streamOffset)
      : printer_(printer), bytes_(bytes), streamOffset_(streamOffset) {}

  DumpPrinter& printer() { return printer_; }
  std::size_t offsetOf(const std::uint8_t* position) const;
  void field(const std::uint8_t* at, std::string_view name, std::string_view value);
  void line(const std::uint8_t* at, std::string_view text);

  /// Records the first failure; returns null so that walkers can return it.
  const std::uint8_t* fail(const std::uint8_t* at, std::string_view context, std::string problem);
  const std::optional<DumpFailure>& failure() const { return failure_; }

 private:
  DumpPrinter& printer_;
  const std::uint8_t* bytes_;
  std::size_t streamOffset_;
  std::optional<DumpFailure> failure_;
};

}  // namespace ferret::dump
