#pragma once
// The indented tree that ferret-dump writes: one line per field, two blanks
// of indentation per level. With offsets shown, every line starts with the
// input-stream offset of what it describes as 8 hex digits (as a hex dump
// shows them) and two blanks; lines about derived values, which have no
// bytes of their own, get blanks instead.
//
//   00000019    SearchResponse
//   00000019      length: 11

#include <cstddef>
#include <ostream>
#include <string_view>

namespace ferret::dump {

/// The offset of a line that describes no bytes of the input.
inline constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

/// Writes the lines of the tree at the current depth.
class DumpPrinter {
 public:
  DumpPrinter(std::ostream& out, bool showOffsets) : out_(out), showOffsets_(showOffsets) {}

  /// "text" on a line of its own.
  void line(std::size_t offset, std::string_view text);
  /// "name: value".
  void field(std::size_t offset, std::string_view name, std::string_view value);
  void enter() { ++depth_; }
  void leave() { --depth_; }

 private:
  std::ostream& out_;
  bool showOffsets_;
  int depth_ = 0;
};

/// One level deeper for the lifetime of the object.
class Indent {
 public:
  explicit Indent(DumpPrinter& printer) : printer_(printer) { printer_.enter(); }
  ~Indent() { printer_.leave(); }
  Indent(const Indent&) = delete;
  Indent& operator=(const Indent&) = delete;

 private:
  DumpPrinter& printer_;
};

}  // namespace ferret::dump
