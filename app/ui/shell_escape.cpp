/*
 * Runs an interpreter as a child process in the program's terminal and waits for it to end.
 * runShellEscape takes the terminal back whatever runInterpreter returns.
 */
#include "app/ui/shell_escape.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/ui/terminal_handover.h"

namespace ferret {
namespace {

// Ignores interrupt and quit for its lifetime, as system() does.
class SignalsIgnored {
 public:
  SignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsIgnored() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

[[noreturn]] void execInChild(const std::string& program) {
  // Dispositions set to "ignore" survive exec; the shell gets the defaults.
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
    ::signal(signal, SIG_DFL);
  execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  // Reached only if execl failed. _exit skips the exit handlers and output buffers copied from the
  // parent, and 127 is what runInterpreter reads as a failed start.
  _exit(127);
}

}  // namespace

std::string shellProgram() {
  const char* shell = std::getenv("SHELL");
  return shell == nullptr ? std::string() : std::string(shell);
}

int runInterpreter(const std::string& program) {
  if (program.empty())
    return -1;
  // Comes before fork so that no Ctrl-C can end the program once the child runs. The destructor
  // restores the old actions on each way out in the parent.
  SignalsIgnored ignored;
  const pid_t child = fork();
  if (child < 0)
    return -1;
  if (child == 0)
    execInChild(program);
  int status = 0;
  // A signal handled during the wait makes waitpid fail with EINTR while the child still runs, so
  // the wait is repeated.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR)
      return -1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return -1;  // exec failed (or the shell said so)
  // A child ended by a signal has no exit status and also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void runShellEscape() {
  handOverTerminal();
  std::fputs(kShellEscapeMessage, stdout);
  std::fputc('\n', stdout);
  // The interpreter writes to the same terminal by itself, so a message left in the buffer could
  // appear only after it ended.
  std::fflush(stdout);
  runInterpreter(shellProgram());
  takeBackTerminal();
}

}  // namespace ferret
