/*
 * Decides from the arguments alone whether the client runs or only prints, and builds the texts to
 * print. Scanning the arguments never looks at the terminal; that check is a separate call.
 */
#include "app/command_line.h"

#include <unistd.h>

#include <string_view>

namespace ferret {

CommandLineAction commandLineAction(std::span<const char* const> arguments) {
  for (const char* argument : arguments) {
    // A null entry is read as the empty text, which matches no option, because a string_view must
    // not be built from a null pointer.
    const std::string_view text = argument != nullptr ? argument : "";
    if (text == "-h" || text == "--help")
      return CommandLineAction::kHelp;
    if (text == "--version")
      return CommandLineAction::kVersion;
  }
  return CommandLineAction::kRun;
}

std::string clientHelpText() {
  return "usage: ferret [--help | --version]\n"
         "\n"
         "Searches WAIS servers from a full-screen window in the terminal. ferret.cnf,\n"
         "ferret.typ and the help file are read from the current directory, else from\n"
         "~/.config/ferret/, else from the installed data. Other arguments are ignored.\n"
         "\n"
         "  -h, --help   print this help and exit\n"
         "  --version    print the version and exit\n"
         "\n"
         "See ferret(1).\n";
}

std::string clientVersionText() {
  return std::string("ferret ") + FERRET_VERSION + "\n";
}

std::optional<std::string> missingTerminal() {
  // Input is tested first, so when neither descriptor is a terminal the message names standard
  // input only.
  if (::isatty(STDIN_FILENO) == 0)
    return "standard input is not a terminal: ferret is a full-screen program and runs in a terminal";
  if (::isatty(STDOUT_FILENO) == 0)
    return "standard output is not a terminal: ferret is a full-screen program and runs in a terminal";
  return std::nullopt;
}

}  // namespace ferret
