// ferret-server: serves directories of documents as WAIS databases.
// Usage and options: server/server_options.h and docs/server.md.
//
// serve() goes through the start in steps, each a function below: the
// signal handlers, the recorder, the listener, the indexes (or
// --index-only), pruning, the searchers, and then the loop until a stop
// signal.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "server/answer/background_refresh.h"
#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "server/index/index_location.h"
#include "server/net/listener.h"
#include "server/net/log_writer.h"
#include "server/net/message_recorder.h"
#include "server/net/request_answering.h"
#include "server/answer/request_handler.h"
#include "server/net/server_loop.h"
#include "server/server_options.h"
#include "server/net/signal_pipe.h"

namespace ferret {
namespace {

/// Exit status when the server cannot start, or cannot go on serving, for a
/// reason other than its arguments.
constexpr int kStartFailureStatus = 1;

/// The exit status of a step that ended the start, or nullopt to go on.
using StepResult = std::optional<int>;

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

/// --index-only: the indexes brought up to date (and pruned when asked); always ends the start.
int indexOnly(ServedDatabases& databases, const ServerOptions& options) {
  std::string error;
  if (!databases.updateIndexes(printError, stopRequested, error)) {
    printError(error);
    return kUsageExitStatus;
  }
  if (options.prune && !stopRequested())
    databases.prune(printError);
  return 0;
}

/// The indexes brought up to date and every database opened.
StepResult prepareDatabases(ServedDatabases& databases, const ServerOptions& options) {
  std::string error;
  if (!databases.updateIndexes(printError, stopRequested, error)) {
    printError(error);
    return kUsageExitStatus;
  }
  if (stopRequested())
    return 0;
  if (!databases.publish(error)) {
    printError(error);  // a shard that cannot be reached, say
    return kStartFailureStatus;
  }
  if (options.prune)
    databases.prune(printError);
  return std::nullopt;
}

/// One searcher per worker thread: each has handles of its own.
StepResult openSearchers(const ServedDatabases& databases, std::size_t count,
                         std::vector<std::unique_ptr<Searcher>>& searchers) {
  std::string error;
  while (searchers.size() < count) {
    searchers.push_back(databases.openSearcher(error));
    if (!searchers.back()) {
      printError(error);
      return kStartFailureStatus;
    }
  }
  return std::nullopt;
}

StepResult openRecorder(const ServerOptions& options, std::optional<MessageRecorder>& recorder) {
  if (!options.recordDirectory)
    return std::nullopt;
  recorder.emplace(*options.recordDirectory);
  std::string error;
  if (recorder->prepare(error))
    return std::nullopt;
  printError(error);
  return kUsageExitStatus;
}

StepResult openListener(const ServerOptions& options, Listener& listener) {
  std::string error;
  if (listener.open(options.host, options.port, error))
    return std::nullopt;
  printError(error);
  return kStartFailureStatus;
}

/// How many workers the requests of one database may hold at once, when
/// several databases are served: all but a quarter (at least one is left to
/// the others), so that a database whose searches hang stalls no other.
std::size_t workersPerDatabase(std::size_t workers, std::size_t databases) {
  if (databases < 2 || workers < 2)
    return 0;
  return workers - std::max<std::size_t>(1, workers / 4);
}

/// The loop answers consecutive retrievals of one document itself, for the
/// server's own indexes only: a shard's answer may be slow to come, and the
/// loop must never wait for one.
std::function<std::string(std::span<const std::uint8_t>)> inlineRetrievals(const ServerOptions& options) {
  std::set<std::string> own;
  for (const DatabaseOption& database : options.databases)
    if (database.xapianSpec.empty())
      own.insert(database.name);
  return [own = std::move(own)](std::span<const std::uint8_t> body) {
    std::string key = retrievalKey(body);
    return own.contains(key.substr(0, key.find('\n'))) ? key : std::string();
  };
}

LoopSettings loopSettings(const ServerOptions& options, MessageRecorder* recorder, LogWriter& log,
                          BackgroundRefresh& refresh) {
  LoopSettings settings;
  settings.idleTimeoutSeconds = options.idleTimeoutSeconds;
  settings.maxConnections = options.maxConnections;
  settings.maxPerPeer = options.maxPerPeer;
  settings.workerThreads = options.workerThreads;
  settings.fault = options.fault;
  settings.recorder = recorder;
  settings.laneOf = requestedDatabase;
  settings.inlineRetrievalKey = inlineRetrievals(options);
  settings.laneShare = workersPerDatabase(options.workerThreads, options.databases.size());
  settings.log = [&log](const std::string& line) { log.write(line); };
  settings.stopRequested = stopRequested;
  // SIGHUP: the databases are brought up to date beside the serving.
  settings.betweenPasses = [&refresh] {
    if (takeRefreshRequest())
      refresh.request();
  };
  return settings;
}

/// Serves until a stop signal (0) or a failing loop (1).
int runLoop(const ServerOptions& options, ServedDatabases& databases, const Listener& listener,
            const std::vector<std::unique_ptr<Searcher>>& searchers, MessageRecorder* recorder) {
  BackgroundRefresh refresh(databases, printError);  // cut short when the loop has ended
  databases.setDamageListener([&refresh] { refresh.request(); });
  printLine("listening on " + listener.address());
  LogWriter log(STDOUT_FILENO);  // from here on nothing else writes to standard output
  ServerLoop loop(listener, searcherPerWorker(searchers), loopSettings(options, recorder, log, refresh));
  std::string error;
  if (!loop.run(signalPipeDescriptor(), error)) {
    printError(error);
    return kStartFailureStatus;
  }
  printError("stopped");
  return 0;
}

/// Each worker's searcher keeps files of every database open, so a few
/// dozen databases pass the soft limit of 1024 descriptors that a user's
/// session usually has: the soft limit goes up to the hard one. (The loop
/// polls, so descriptors beyond FD_SETSIZE are no trouble.)
void raiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);  // on failure the old limit stays
  }
}

int serve(const ServerOptions& options) {
  raiseDescriptorLimit();
  if (!installSignalPipe()) {
    printError("cannot set up the signal handlers");
    return kStartFailureStatus;
  }
  ServedDatabases databases(options.databases, options.indexDirectory.value_or(defaultIndexDirectory()),
                            options.allowOutsideLinks);
  databases.setShardTimeout(options.shardTimeoutMilliseconds);
  if (options.indexOnly)
    return indexOnly(databases, options);
  std::vector<std::unique_ptr<Searcher>> searchers;
  std::optional<MessageRecorder> recorder;
  Listener listener;
  // The record directory and the address are checked before the indexes
  // are built, which can take long: a port the user may not use must not
  // cost the whole build first. Clients that come meanwhile wait in the backlog.
  if (const StepResult ended = openRecorder(options, recorder))
    return *ended;
  if (const StepResult ended = openListener(options, listener))
    return *ended;
  if (const StepResult ended = prepareDatabases(databases, options))
    return *ended;
  // One searcher per worker, and one for the loop (inline retrievals).
  if (const StepResult ended = openSearchers(databases, options.workerThreads + 1, searchers))
    return *ended;
  return runLoop(options, databases, listener, searchers, recorder ? &*recorder : nullptr);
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
