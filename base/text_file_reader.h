#pragma once
// Reading a file "as text", the way every reader of the program does it.
//
// A carriage return immediately followed by a line feed is dropped, so a file
// written with CR LF line ends reads exactly like one written with LF; a lone
// carriage return stays a character. Every other byte, NUL included, comes
// through unchanged.
//
// readLine works like fgets with a buffer of limit + 1 bytes: it takes at most
// limit characters, up to and including a line feed, so a longer physical line
// comes out as several successive lines.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ferret {

/// Closes its file when it goes out of scope.
using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// Opens path for reading; an empty handle when that fails or path is a directory.
FileHandle openForReading(const char* path);

/// A text view of a read line: the characters before its first NUL byte,
/// which is what the program's line parsers look at.
std::string_view lineText(const std::string& line);

/// Characters of one file read as text (see the top of this header).
class TextFileReader {
 public:
  /// file stays owned by the caller and must outlive the reader.
  explicit TextFileReader(std::FILE* file) : file_(file) {}

  /// The next character, or EOF.
  int get();
  /// The next line of at most limit characters (the line feed included when it
  /// was reached); no value at end of file.
  std::optional<std::string> readLine(std::size_t limit);
  /// Every remaining character, at most limit of them.
  std::string readAll(std::size_t limit);

 private:
  int fetch();

  std::FILE* file_;
  int pending_ = kNothingPending;

  static constexpr int kNothingPending = -2;
};

}  // namespace ferret
