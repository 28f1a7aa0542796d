#pragma once
// A database directory made for one test and removed after it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace ferret::testing {

class TempCorpus {
 public:
  TempCorpus() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ferret-corpus-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
  }
  ~TempCorpus() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempCorpus(const TempCorpus&) = delete;
  TempCorpus& operator=(const TempCorpus&) = delete;

  /// Writes contents to the file at relative path (directories made as needed).
  void write(std::string_view relative, std::string_view contents) const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  }

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace ferret::testing
