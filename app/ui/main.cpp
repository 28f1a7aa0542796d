// The text-mode client: start-up, the event loop, shutdown.
//
// The application object exists before start-up runs, so start-up's fatal
// messages appear in the error box; they end the program with status 255,
// and the terminal is given back on the way out. The program answers
// --help, -h and --version and ignores every other argument: the toolkit is
// handed the program name and the start options the program chooses, so
// that it neither acts on nor complains about whatever was given. Without a
// terminal the program says so and ends with status 255 before the toolkit
// starts. --no-terminal-data-request spares the start-up the
// font and title queries: the program uses neither answer, and terminals
// that do not answer (tmux among them) cost 150 ms each.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <span>

#include "app/command_line.h"
#include "app/startup.h"
#include "base/checked_memory.h"
#include "app/ui/client_app.h"
#include "app/ui/terminal_handover.h"
#include "app/ui/terminal_hangup.h"
#include "session/session.h"
#include "session/session_connection.h"

namespace {

// Writing to a connection the server has closed must be an error, not a signal.
void startNetwork() {
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0);
  switch (ferret::commandLineAction(arguments)) {
    case ferret::CommandLineAction::kHelp:
      std::fputs(ferret::clientHelpText().c_str(), stdout);
      return 0;
    case ferret::CommandLineAction::kVersion:
      std::fputs(ferret::clientVersionText().c_str(), stdout);
      return 0;
    case ferret::CommandLineAction::kRun:
      break;
  }
  if (const auto why = ferret::missingTerminal()) {
    std::fprintf(stderr, "ferret: %s\n", why->c_str());
    return ferret::kFatalExitStatus;
  }
  static char noDataRequest[] = "--no-terminal-data-request";
  static char* toolkitArgv[] = {argc > 0 ? argv[0] : const_cast<char*>("ferret"), noDataRequest,
                                nullptr};
  static int toolkitArgc = 2;
  // The program's one session: its connection and buffers serve every
  // question window from start-up to shutdown.
  static ferret::Session session;
  ferret::TClientApp app(toolkitArgc, toolkitArgv, session);
  ferret::restoreTerminalAtExit();
  ferret::startUp(startNetwork, session);
  // Nobody is left to answer a question once the terminal has gone: texts not
  // saved are lost as after a kill, the spool file is deleted as at a quit.
  ferret::installHangupHandler();
  app.setHangupAction([] {
    ferret::shutDown([] { ferret::closeConnection(session); });
    std::_Exit(ferret::kHangupExitStatus);
  });
  app.run();
  ferret::shutDown([] { ferret::closeConnection(session); });
  return 0;
}
