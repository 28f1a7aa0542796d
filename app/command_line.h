#pragma once
// The client's command line. The client answers -h, --help and --version
// and ignores every other argument; it needs a terminal on standard input
// and standard output, and says so before the toolkit takes the screen.

#include <optional>
#include <span>
#include <string>

namespace ferret {

/// What the client does with its arguments.
enum class CommandLineAction { kRun, kHelp, kVersion };

/// The first of -h, --help or --version among arguments (those after the
/// program name) decides; without one the client runs.
CommandLineAction commandLineAction(std::span<const char* const> arguments);

/// What --help prints.
std::string clientHelpText();

/// What --version prints.
std::string clientVersionText();

/// Why the client cannot run on descriptors 0 and 1, or nullopt when both are terminals.
std::optional<std::string> missingTerminal();

}  // namespace ferret
