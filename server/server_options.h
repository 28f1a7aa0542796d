#pragma once
// The command line of ferret-server.
//
//   ferret-server [--listen HOST:PORT] [--database NAME=DIR]...
//                 [--database NAME=xapian:SPEC]... [--index-dir DIR]
//                 [--index-only] [--prune] [--allow-outside-links]
//                 [--config FILE] [--fault MODE[:COUNT]]
//                 [--idle-timeout SECONDS] [--max-connections N]
//                 [--max-per-peer N] [--threads N] [--record DIR] [--help] [--version]
//
// Every option with a value also takes the form --option=VALUE. At least
// one database is required; names must be unique and non-empty. A database
// is a directory, or with "xapian:" a list of Xapian shards (database.h).
// --index-only brings the indexes up to date and exits; --prune also
// removes the indexes of databases not served; --allow-outside-links serves
// symbolic links that lead out of a database directory (file_walk.h). HOST may be a name, an IPv4
// address or an IPv6 address in brackets ([::1]:210); PORT 0 lets the system
// choose. --idle-timeout 0 disables the timeout. --config reads options from
// a file (config_file.h) at its place among the arguments: later options
// override what it sets, and its databases add to the others.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/answer/fault_mode.h"
#include "server/net/loop_limits.h"

namespace ferret {

inline constexpr std::string_view kDefaultListenHost = "127.0.0.1";
inline constexpr std::uint16_t kDefaultListenPort = 210;
inline constexpr int kDefaultIdleTimeoutSeconds = 300;
inline constexpr int kMaxIdleTimeoutSeconds = 86400;
/// How long a remote shard may take to connect or to answer (--shard-timeout).
inline constexpr unsigned kDefaultShardTimeoutMilliseconds = 10000;
inline constexpr unsigned kMaxShardTimeoutMilliseconds = 600000;

/// The usage line printed after a bad argument.
inline constexpr std::string_view kServerUsage =
    "usage: ferret-server [--listen HOST:PORT] [--database NAME=DIR]... [--database NAME=xapian:SPEC]... "
    "[--index-dir DIR] [--index-only] [--prune] [--allow-outside-links] [--config FILE] [--fault MODE[:COUNT]] "
    "[--idle-timeout SECONDS] "
    "[--max-connections N] [--max-per-peer N] [--threads N] [--shard-timeout MS] [--record DIR] [--help] [--version]";

/// What --help prints: the usage line, then one line per option.
std::string serverHelpText();

/// Exit status for bad arguments.
inline constexpr int kUsageExitStatus = 2;

/// What --database NAME=xapian:SPEC begins its value with.
inline constexpr std::string_view kXapianPrefix = "xapian:";

/// One --database NAME=DIR or NAME=xapian:SPEC.
struct DatabaseOption {
  std::string name;
  std::filesystem::path directory;  // empty for shards
  std::string xapianSpec;           // empty for a directory
};

struct ServerOptions {
  std::string host = std::string(kDefaultListenHost);
  std::uint16_t port = kDefaultListenPort;
  std::vector<DatabaseOption> databases;
  FaultMode fault;
  int idleTimeoutSeconds = kDefaultIdleTimeoutSeconds;
  std::size_t maxConnections = kDefaultMaxConnections;
  std::size_t maxPerPeer = kDefaultMaxPerPeer;
  std::size_t workerThreads = defaultWorkerThreads();
  std::optional<std::filesystem::path> recordDirectory;
  std::optional<std::filesystem::path> indexDirectory;  // default: defaultIndexDirectory()
  bool indexOnly = false;
  bool allowOutsideLinks = false;  // serve symbolic links that lead out of a directory
  bool prune = false;              // remove the indexes of databases not served
  unsigned shardTimeoutMilliseconds = kDefaultShardTimeoutMilliseconds;
  bool help = false;
  bool version = false;
};

/// Parses the arguments after the program name; nullopt with error set when
/// they are bad. --help, -h and --version stop the parse and need nothing else.
std::optional<ServerOptions> parseServerOptions(std::span<const std::string> arguments, std::string& error);

/// Splits HOST:PORT (HOST may be bracketed); false when it is not one.
bool parseListenAddress(std::string_view text, std::string& host, std::uint16_t& port);

}  // namespace ferret
