// ferret-server: serves directories of documents as WAIS databases.
// Usage and options: server/server_options.h and docs/server.md.

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "server/answer/background_refresh.h"
#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "server/index/index_location.h"
#include "server/net/listener.h"
#include "server/net/message_recorder.h"
#include "server/net/refresh_signal.h"
#include "server/net/request_answering.h"
#include "server/answer/request_handler.h"
#include "server/net/server_loop.h"
#include "server/server_options.h"
#include "server/net/stop_signal.h"

namespace ferret {
namespace {

/// Exit status when the server cannot start, or cannot go on serving, for a
/// reason other than its arguments.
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

/// Gives each worker thread one of searchers, with a handler of its own.
RequestAnswerFactory searcherPerWorker(const std::vector<std::unique_ptr<Searcher>>& searchers) {
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  return [&searchers, next] {
    auto handler = std::make_shared<const RequestHandler>(*searchers[next->fetch_add(1) % searchers.size()]);
    return [handler](std::span<const std::uint8_t> body, ConnectionLimits& limits, bool refuseInit) {
      return handler->handle(body, limits, refuseInit);
    };
  };
}

int serve(const ServerOptions& options) {
  if (!installStopSignal() || !installRefreshSignal()) {
    printError("cannot set up the signal handlers");
    return kStartFailureStatus;
  }
  ServedDatabases databases(options.databases, options.indexDirectory.value_or(defaultIndexDirectory()));
  std::string error;
  if (options.indexOnly) {
    if (databases.updateIndexes(printError, stopRequested, error))
      return 0;
    printError(error);
    return kUsageExitStatus;
  }
  // The address and the record directory are checked before the indexes are
  // built, which can take long: a port the user may not use must not cost
  // the whole build first. Clients that come meanwhile wait in the backlog.
  std::optional<MessageRecorder> recorder;
  if (options.recordDirectory) {
    recorder.emplace(*options.recordDirectory);
    if (!recorder->prepare(error)) {
      printError(error);
      return kUsageExitStatus;
    }
  }
  Listener listener;
  if (!listener.open(options.host, options.port, error)) {
    printError(error);
    return kStartFailureStatus;
  }
  if (!databases.update(printError, stopRequested, error)) {
    printError(error);
    return kUsageExitStatus;
  }
  if (stopRequested())
    return 0;
  // One searcher per worker thread: each has handles of its own.
  std::vector<std::unique_ptr<Searcher>> searchers;
  while (searchers.size() < options.workerThreads) {
    searchers.push_back(databases.openSearcher(error));
    if (!searchers.back()) {
      printError(error);
      return kStartFailureStatus;
    }
  }
  LoopSettings settings;
  settings.idleTimeoutSeconds = options.idleTimeoutSeconds;
  settings.maxConnections = options.maxConnections;
  settings.maxPerPeer = options.maxPerPeer;
  settings.workerThreads = options.workerThreads;
  settings.fault = options.fault;
  settings.recorder = recorder ? &*recorder : nullptr;
  settings.log = printLine;
  // SIGHUP: the databases are brought up to date beside the serving.
  BackgroundRefresh refresh(databases, printError);  // cut short when the loop has ended
  settings.refreshDescriptor = refreshSignalDescriptor();
  settings.betweenPasses = [&refresh] {
    if (takeRefreshRequest())
      refresh.request();
  };
  ServerLoop loop(listener, searcherPerWorker(searchers), std::move(settings));
  printLine("listening on " + listener.address());
  if (!loop.run(stopSignalDescriptor(), error)) {
    printError(error);
    return kStartFailureStatus;
  }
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
    std::printf("%s\n", ferret::serverHelpText().c_str());
    return 0;
  }
  if (options->version) {
    std::printf("ferret-server %s\n", FERRET_VERSION);
    return 0;
  }
  return ferret::serve(*options);
}
