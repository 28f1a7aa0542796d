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
};

std::optional<Arguments> parseArguments(std::span<const std::string_view> arguments) {
  Arguments parsed;
  bool haveFile = false;
  bool optionsEnd = false;
  for (std::string_view argument : arguments) {
    if (!optionsEnd && argument == "--") {
      optionsEnd = true;
    } else if (!optionsEnd && argument == "--hex") {
      parsed.options.showOffsets = true;
    } else if (!optionsEnd && (argument == "-h" || argument == "--help")) {
      parsed.help = true;
    } else if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      return std::nullopt;
    } else if (haveFile || argument.empty()) {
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
  const std::optional<Arguments> parsed = parseArguments(arguments);
  if (!parsed) {
    err << kUsage << '\n';
    return kExitUsage;
  }
  if (parsed->help) {
    out << kUsage << '\n';
    return kExitSound;
  }
  if (parsed->file == "-")
    return dumpStream(standardInput, parsed->options, out, err);
  std::ifstream file{std::string(parsed->file), std::ios::binary};
  if (!file) {
    err << "ferret-dump: cannot open " << parsed->file << ": " << std::strerror(errno) << '\n';
    return kExitUsage;
  }
  return dumpStream(file, parsed->options, out, err);
}

}  // namespace ferret::dump
