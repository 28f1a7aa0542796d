#pragma once
// --record DIR: every message received, header and body, written to
// DIR/0001.bin, DIR/0002.bin, ... in arrival order over the whole server,
// so that tests can compare the bytes of a first attempt and of a retry.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace ferret {

/// Writes received messages to numbered files.
class MessageRecorder {
 public:
  explicit MessageRecorder(std::filesystem::path directory) : directory_(std::move(directory)) {}

  /// Makes the directory; false with error set when that fails.
  bool prepare(std::string& error) const;
  /// Writes the next file; false with error set when it cannot be written.
  bool record(std::span<const std::uint8_t> message, std::string& error);

  /// Name of the file for message number (1-based): "0001.bin".
  static std::string fileName(std::uint32_t number);

 private:
  std::filesystem::path directory_;
  std::uint32_t count_ = 0;
};

}  // namespace ferret
