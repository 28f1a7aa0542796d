/*
 * Parses the arguments, answers help and version requests on out, and otherwise hands standard
 * input or an opened file to dumpStream, whose result becomes the exit status. Argument errors and
 * files that cannot be opened go to err with kExitUsage, before anything is dumped.
 */
#include "tools/ferret_dump/dump_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "tools/ferret_dump/stream_dump.h"

namespace ferret::dump {

namespace {

struct Arguments {
  DumpOptions options;
  std::string_view file = "-";
  bool help = false;
  bool version = false;
};

/// The arguments, or what is wrong with them.
std::optional<Arguments> parseArguments(std::span<const std::string_view> arguments, std::string& error) {
  Arguments parsed;
  bool haveFile = false;
  bool optionsEnd = false;
  for (std::string_view argument : arguments) {
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && argument == "--hex") {
      parsed.options.showOffsets = true;
    } else if (!optionsEnd && (argument == "-h" || argument == "--help")) {
      // Returns at once, so later arguments go unchecked: "--help --bogus" prints the help, while
      // "--bogus --help" is a usage error.
      parsed.help = true;
      return parsed;
    } else if (!optionsEnd && argument == "--version") {
      parsed.version = true;
      return parsed;
    } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is too short to get here and counts as a file name; after "--" so does a name
      // like "-x".
      error = "unknown option: " + std::string(argument);
      return std::nullopt;
    } else if (argument.empty()) {
      error = "empty file name";
      return std::nullopt;
    } else if (haveFile) {
      error = "more than one file: " + std::string(argument);
      return std::nullopt;
    } else {
      parsed.file = argument;
      haveFile = true;
    }
  }
  return parsed;
}

}  // namespace

int runDumpCommand(std::span<const std::string_view> arguments, std::istream& standardInput, std::ostream& out,
                   std::ostream& err) {
  std::string error;
  const std::optional<Arguments> parsed = parseArguments(arguments, error);
  if (!parsed) {
    err << "ferret-dump: " << error << '\n' << kUsage << '\n';
    return kExitUsage;
  }
  if (parsed->help) {
    out << kUsage << "\n\n" << kOptionHelp << '\n';
    return kExitSound;
  }
  if (parsed->version) {
    out << kVersionLine << '\n';
    return kExitSound;
  }
  if (parsed->file == "-")
    return dumpStream(standardInput, parsed->options, out, err);
  // Binary mode keeps the platform from translating line ends, which would change the bytes and
  // shift the offsets.
  std::ifstream file{std::string(parsed->file), std::ios::binary};
  if (!file) {
    err << "ferret-dump: cannot open " << parsed->file << ": " << std::strerror(errno) << '\n';
    return kExitUsage;
  }
  return dumpStream(file, parsed->options, out, err);
}

}  // namespace ferret::dump
