// ferret-server: serves directories of documents as WAIS databases.
// Usage and options: server/server_options.h and docs/server.md.

#include <cstdio>
#include <string>
#include <vector>

#include "app/base/checked_memory.h"
#include "server/database.h"
#include "server/listener.h"
#include "server/message_recorder.h"
#include "server/request_handler.h"
#include "server/server_loop.h"
#include "server/server_options.h"
#include "server/stop_signal.h"

namespace ferret {
namespace {

/// Exit status when the server cannot start for a reason other than its arguments.
constexpr int kStartFailureStatus = 1;

void printError(const std::string& text) {
  std::fprintf(stderr, "ferret-server: %s\n", text.c_str());
  std::fflush(stderr);
}

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool loadDatabases(const ServerOptions& options, std::vector<Database>& databases) {
  for (const DatabaseOption& option : options.databases) {
    std::string error;
    auto database = loadDatabase(option.name, option.directory, printError, error);
    if (!database) {
      printError("database " + option.name + ": " + error);
      return false;
    }
    printError("database " + option.name + ": " + std::to_string(database->documents.size()) + " documents, " +
               std::to_string(database->index.wordCount()) + " words, from " + option.directory.string());
    databases.push_back(std::move(*database));
    if (stopRequested())
      break;  // a stop during a long indexing run need not wait for the rest
  }
  return true;
}

int serve(const ServerOptions& options) {
  if (!installStopSignal()) {
    printError("cannot set up the signal handlers");
    return kStartFailureStatus;
  }
  std::vector<Database> databases;
  if (!loadDatabases(options, databases))
    return kUsageExitStatus;
  std::optional<MessageRecorder> recorder;
  if (options.recordDirectory) {
    std::string error;
    recorder.emplace(*options.recordDirectory);
    if (!recorder->prepare(error)) {
      printError(error);
      return kUsageExitStatus;
    }
  }
  if (stopRequested())
    return 0;
  Listener listener;
  std::string error;
  if (!listener.open(options.host, options.port, error)) {
    printError(error);
    return kStartFailureStatus;
  }
  printLine("listening on " + listener.address());
  const RequestHandler handler(databases);
  LoopSettings settings{options.idleTimeoutSeconds, options.fault, recorder ? &*recorder : nullptr, printLine};
  ServerLoop(listener, handler, std::move(settings)).run(stopSignalDescriptor());
  printError("stopped");
  return 0;
}

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  ferret::installOutOfMemoryHandler();
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const auto options = ferret::parseServerOptions(arguments, error);
  if (!options) {
    std::fprintf(stderr, "ferret-server: %s\n%s\n", error.c_str(), std::string(ferret::kServerUsage).c_str());
    return ferret::kUsageExitStatus;
  }
  if (options->help) {
    std::printf("%s\n", std::string(ferret::kServerUsage).c_str());
    return 0;
  }
  return ferret::serve(*options);
}
