#pragma once
// The command line of ferret-query.
//
//   ferret-query [--max N] [--max-searches S] [--max-per-server P]
//                [--get K [-o FILE]] SOURCE.src... -- WORDS...
//   ferret-query --help | -h | --version
//
// Options come before "--"; everything after it is the question's words,
// joined by single blanks (at most 127 characters in all). At least one
// source file and one word are needed. N (documents asked of each source)
// defaults to 40; K counts the printed results from 1; FILE defaults to the
// spool file "./wais.$$$". S and P (1 to 256) are how many sources are
// asked at once, overall and on one server (host and port); unset, they are
// the client's: maxsearches and maxsearchesperserver of the ferret.cnf the
// client would read, else 32 and 8. 1 and 1 ask them one after another.
// Options also take the form --max=N, --get=K, --max-searches=S.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ferret {

inline constexpr const char* kQueryUsage =
    "usage: ferret-query [--max N] [--max-searches S] [--max-per-server P] [--get K [-o FILE]] SOURCE.src... -- "
    "WORDS...";

/// What --help prints after the usage line: one line per option.
inline constexpr const char* kQueryOptionHelp =
    "Asks the WAIS sources described by the .src files for WORDS and prints the merged results.\n"
    "\n"
    "  --max N      ask each source for at most N documents (default 40)\n"
    "  --max-searches S    ask at most S sources at once (1-256; default: maxsearches\n"
    "                      in ferret.cnf, else 32)\n"
    "  --max-per-server P  of them at most P on one server (1-256; default:\n"
    "                      maxsearchesperserver in ferret.cnf, else 8)\n"
    "  --get K      fetch the K-th result printed and save it\n"
    "  -o FILE      save the fetched document as FILE (default ./wais.$$$)\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "--max and --get also take the form --max=N. See ferret-query(1).";

inline constexpr int kQuerySuccessStatus = 0;
inline constexpr int kQueryFailureStatus = 1;
inline constexpr int kQueryUsageStatus = 2;

inline constexpr int kDefaultMaxDocuments = 40;

struct QueryOptions {
  int maxDocuments = kDefaultMaxDocuments;
  std::vector<std::string> sourceFiles;
  std::string words;
  std::optional<int> getIndex;        // 1-based
  std::optional<int> maxSearches;     // sources asked at once; unset: ferret.cnf's or the default
  std::optional<int> maxSearchesPerServer;
  std::optional<std::string> outputPath;
  bool help = false;
  bool version = false;
};

/// Parses the arguments after the program name; nullopt with error set when
/// they are bad. --help, -h and --version stop the parse and need nothing else.
std::optional<QueryOptions> parseQueryOptions(std::span<const std::string> arguments, std::string& error);

}  // namespace ferret
