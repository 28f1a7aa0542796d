#pragma once
// Test helpers for file-based tests: a private temporary directory removed at
// the end, a guard that restores the current directory, and small file I/O.
// Tests of different binaries run in parallel processes, so each test works
// only inside its own directory.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ferret::testing {

/// A fresh directory under TMPDIR (or /tmp), removed with its contents.
class TempDirectory {
 public:
  TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ferret-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr)
      path_ = buffer.data();
  }
  ~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  /// The directory, without a trailing '/'.
  const std::string& path() const { return path_; }
  /// name inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Changes into directory and back to the previous current directory at the end.
class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::string& directory) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) != nullptr)
      previous_ = buffer;
    changed_ = ::chdir(directory.c_str()) == 0;
  }
  ~CurrentDirectoryGuard() {
    if (changed_ && !previous_.empty())
      (void)::chdir(previous_.c_str());
  }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

  bool changed() const { return changed_; }

 private:
  std::string previous_;
  bool changed_ = false;
};

/// Writes contents (bytes as they are) to path.
inline void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

/// The bytes of path; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

inline bool fileExists(const std::string& path) {
  return std::filesystem::exists(path);
}

}  // namespace ferret::testing
