/*
 * Stores each message in a file of its own, named by a running count that record() raises and
 * fileName() turns into a name.
 */
#include "server/net/message_recorder.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace ferret {

bool MessageRecorder::prepare(std::string& error) const {
  std::error_code failure;
  std::filesystem::create_directories(directory_, failure);
  if (failure || !std::filesystem::is_directory(directory_)) {
    error = "cannot make record directory " + directory_.string() + (failure ? ": " + failure.message() : "");
    return false;
  }
  return true;
}

std::string MessageRecorder::fileName(std::uint32_t number) {
  // Four digits are a minimum: message 10000 gives "10000.bin", and the largest 32-bit number
  // still fits.
  char name[32];
  std::snprintf(name, sizeof name, "%04u.bin", number);
  return name;
}

bool MessageRecorder::record(std::span<const std::uint8_t> message, std::string& error) {
  // The count goes up before the write, so a failed write uses up its number.
  const std::filesystem::path path = directory_ / fileName(++count_);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(message.data()), static_cast<std::streamsize>(message.size()));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace ferret
