#pragma once
// The command line of ferret-dump:
//
//   ferret-dump [--hex] [FILE]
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

/// Runs ferret-dump with arguments (the program name not included).
int runDumpCommand(std::span<const std::string_view> arguments, std::istream& standardInput, std::ostream& out,
                   std::ostream& err);

}  // namespace ferret::dump
