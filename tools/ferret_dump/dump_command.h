#pragma once
// The command line of ferret-dump:
//
//   ferret-dump [--hex] [FILE]
//   ferret-dump --help | -h | --version
//
// reads FILE, or standard input when FILE is absent or "-", and dumps every
// framed message in it. --hex puts the stream offset of every field in front
// of its line. Exit status 0 when every message was sound, 1 when one was
// malformed or the input ended inside one, 2 for bad arguments or a FILE that
// cannot be opened.

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

namespace ferret::dump {

inline constexpr const char* kUsage = "usage: ferret-dump [--hex] [FILE]";

/// What --help prints after the usage line: one line per option.
inline constexpr const char* kOptionHelp =
    "Prints the framed WAIS messages of FILE (or standard input, also for \"-\") as indented trees.\n"
    "\n"
    "  --hex        put the byte offset of every field in front of its line\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "See ferret-dump(1).";

/// What --version prints.
inline constexpr const char* kVersionLine = "ferret-dump " FERRET_VERSION;

/// Runs ferret-dump with arguments (the program name not included).
int runDumpCommand(std::span<const std::string_view> arguments, std::istream& standardInput, std::ostream& out,
                   std::ostream& err);

}  // namespace ferret::dump
