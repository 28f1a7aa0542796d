#pragma once
// ferret-server's configuration file (--config FILE): the command-line
// options as lines.
//
//   # a comment; blank lines are skipped
//   database NAME DIR        one per database (DIR is the rest of the line)
//   listen 127.0.0.1:210     any other option: its name without the
//   idle-timeout 60          dashes, blanks, and its value (the rest of
//   max-per-peer 8           the line)
//   prune                    a switch (index-only, prune,
//                            allow-outside-links): its name alone
//
// A relative DIR (and any other relative path value) is taken relative to the
// file's own directory, so the file means the same from any working
// directory. A file cannot name another configuration file.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ferret {

/// One option of a configuration file, as on the command line: "--listen", "127.0.0.1:210".
struct ConfigOption {
  std::string name;
  std::string value;
  int line = 0;
};

/// The options of the file at path; nullopt with error set ("FILE:LINE: why")
/// when it cannot be read or a line is not NAME VALUE.
std::optional<std::vector<ConfigOption>> readConfigFile(const std::filesystem::path& path, std::string& error);

/// The options of a configuration file's text; paths resolve against directory.
std::optional<std::vector<ConfigOption>> parseConfigText(const std::string& text, const std::string& fileName,
                                                         const std::filesystem::path& directory, std::string& error);

}  // namespace ferret
