#pragma once
// The one file that a fuzz target of a file reader rewrites with every input:
// made once per fuzzing process, so that the readers see a real file, and
// removed when the process ends.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ferret::testing {

/// A file made from a mkstemp pattern ("/tmp/fuzz-text-XXXXXX"); a fuzz run
/// that cannot make or write it aborts, as nothing it found would mean anything.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& pattern) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
      std::abort();
    ::close(fd);
    path_ = name.data();
  }
  // libFuzzer ends a run with exit(), so the file goes with the process.
  ~ScratchFile() { ::unlink(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

  /// Replaces the file's content with the size bytes at data.
  void write(const std::uint8_t* data, std::size_t size) const {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr)
      std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
      std::abort();
    std::fclose(file);
  }

 private:
  std::string path_;
};

}  // namespace ferret::testing
