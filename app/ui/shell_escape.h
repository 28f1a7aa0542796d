#pragma once
// The shell escape: the user's command interpreter in the whole terminal.
//
// The interpreter is the program named by the environment variable SHELL
// (the POSIX counterpart of COMSPEC); it runs in the current directory with
// the standard input, output and error of the program, and the program waits
// until it ends. Without SHELL nothing runs. While it runs the program
// ignores the terminal's interrupt and quit keys, which belong to the shell.

#include <string>

namespace ferret {

/// The text written before the interpreter starts.
inline constexpr const char* kShellEscapeMessage = "\nType exit to return...";

/// The interpreter to run: SHELL, or empty when it is unset or empty.
std::string shellProgram();

/// Runs program and waits for it; returns its exit status, or -1 when it
/// could not be started (empty program, fork or exec failure).
int runInterpreter(const std::string& program);

/// The whole escape: hand the terminal over, write the message, run the
/// interpreter, take the terminal back and redraw everything.
void runShellEscape();

}  // namespace ferret
