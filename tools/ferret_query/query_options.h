#pragma once
// The command line of ferret-query.
//
//   ferret-query [--max N] [--get K [-o FILE]] SOURCE.src... -- WORDS...
//   ferret-query --help
//
// Options come before "--"; everything after it is the question's words,
// joined by single blanks (at most 127 characters in all). At least one
// source file and one word are needed. N (documents asked of each source)
// defaults to 40; K counts the printed results from 1; FILE defaults to the
// spool file "./wais.$$$". Options also take the form --max=N, --get=K.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ferret {

inline constexpr const char* kQueryUsage =
    "usage: ferret-query [--max N] [--get K [-o FILE]] SOURCE.src... -- WORDS...";

inline constexpr int kQuerySuccessStatus = 0;
inline constexpr int kQueryFailureStatus = 1;
inline constexpr int kQueryUsageStatus = 2;

inline constexpr int kDefaultMaxDocuments = 40;

struct QueryOptions {
  int maxDocuments = kDefaultMaxDocuments;
  std::vector<std::string> sourceFiles;
  std::string words;
  std::optional<int> getIndex;        // 1-based
  std::optional<std::string> outputPath;
  bool help = false;
};

/// Parses the arguments after the program name; nullopt with error set when
/// they are bad. --help stops the parse and needs nothing else.
std::optional<QueryOptions> parseQueryOptions(std::span<const std::string> arguments, std::string& error);

}  // namespace ferret
