/*
 * Builds a ServerOptions from the command line and from configuration files. parseServerOptions
 * splits each argument into a name and a value, and applyOption checks the value and stores it;
 * applyConfigFile feeds a file's lines through the same applyOption, so both sources obey the same
 * limits. Options take effect in the order given: a later value replaces an earlier one, while
 * databases add up. The first bad option ends the parse with error set.
 */
#include "server/server_options.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "server/config_file.h"

namespace ferret {
namespace {

// Accepts text only when the whole of it is a number that fits the type: "12x" leaves characters
// over, and "70000" is out of range for a 16-bit port. from_chars skips no leading blanks and
// takes no plus sign. After false, value must not be used, since "12x" has already stored 12.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}

// Splits at the first equals sign, so a directory may contain more of them: "a=/x=y" gives the
// name a and the directory /x=y. An empty name or an empty right side is refused.
bool parseDatabase(std::string_view text, DatabaseOption& database) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size())
    return false;
  database.name = std::string(text.substr(0, equals));
  const std::string_view where = text.substr(equals + 1);
  // Fills either xapianSpec or directory, and leaves the other empty. A prefix with nothing after
  // it is refused.
  if (where.substr(0, kXapianPrefix.size()) == kXapianPrefix) {
    database.xapianSpec = std::string(where.substr(kXapianPrefix.size()));
    return !database.xapianSpec.empty();
  }
  database.directory = std::string(where);
  return true;
}

bool nameTaken(const ServerOptions& options, const std::string& name) {
  for (const DatabaseOption& database : options.databases)
    if (database.name == name)
      return true;
  return false;
}

/// The switch of options with no value called name, or null.
bool* flagOption(std::string_view name, ServerOptions& options) {
  if (name == "--index-only")
    return &options.indexOnly;
  if (name == "--prune")
    return &options.prune;
  if (name == "--allow-outside-links")
    return &options.allowOutsideLinks;
  return nullptr;
}

/// Applies one option with its value; false with error set when it is bad.
bool applyOption(std::string_view name, std::string_view value, ServerOptions& options, std::string& error) {
  // Reached for a switch only from a configuration file, because parseServerOptions handles the
  // bare switches itself and refuses one written with a value.
  if (bool* flag = flagOption(name, options)) {
    if (value.empty()) {  // a configuration file's line with the name alone
      *flag = true;
      return true;
    }
    error = std::string(name) + " takes no value";
  } else if (name == "--listen") {
    if (parseListenAddress(value, options.host, options.port))
      return true;
    error = "bad --listen address: " + std::string(value);
  } else if (name == "--database") {
    DatabaseOption database;
    if (!parseDatabase(value, database)) {
      error = "bad --database, expected NAME=DIR: " + std::string(value);
    } else if (nameTaken(options, database.name)) {
      // Names are compared with all databases so far, so the same name in a file and on the
      // command line is refused as well.
      error = "database named twice: " + database.name;
    } else {
      options.databases.push_back(std::move(database));
      return true;
    }
  } else if (name == "--fault") {
    if (const auto fault = parseFaultMode(value)) {
      options.fault = *fault;
      return true;
    }
    error = "bad --fault mode: " + std::string(value);
  } else if (name == "--idle-timeout") {
    int seconds = 0;
    // Parsed into a signed local, so a negative number is read and then refused by the range
    // check, and the option keeps its old value. 0 is allowed and turns the timeout off.
    if (parseNumber(value, seconds) && seconds >= 0 && seconds <= kMaxIdleTimeoutSeconds) {
      options.idleTimeoutSeconds = seconds;
      return true;
    }
    error = "bad --idle-timeout: " + std::string(value);
  } else if (name == "--max-connections" || name == "--max-per-peer" || name == "--threads") {
    // The three counts share the lower bound of 1 and differ in the upper one. The conditional
    // expression below picks the field itself, which is then assigned.
    const std::size_t most = name == "--threads" ? kMaxWorkerThreads : kMaxMaxConnections;
    std::size_t count = 0;
    if (parseNumber(value, count) && count >= 1 && count <= most) {
      (name == "--threads" ? options.workerThreads
                           : name == "--max-connections" ? options.maxConnections : options.maxPerPeer) = count;
      return true;
    }
    error = "bad " + std::string(name) + ": " + std::string(value);
  } else if (name == "--shard-timeout") {
    unsigned milliseconds = 0;
    // Anything under 100 ms is refused, 0 included, so there is no value that means no limit.
    if (parseNumber(value, milliseconds) && milliseconds >= 100 && milliseconds <= kMaxShardTimeoutMilliseconds) {
      options.shardTimeoutMilliseconds = milliseconds;
      return true;
    }
    error = "bad --shard-timeout: " + std::string(value);
  } else if (name == "--record") {
    if (!value.empty()) {
      options.recordDirectory = std::string(value);
      return true;
    }
    error = "bad --record directory";
  } else if (name == "--index-dir") {
    if (!value.empty()) {
      options.indexDirectory = std::string(value);
      return true;
    }
    error = "bad --index-dir directory";
  } else {
    error = "unknown option: " + std::string(name);
  }
  return false;
}

/// Applies the options of a --config file; false with error set when one is bad.
bool applyConfigFile(std::string_view path, ServerOptions& options, std::string& error) {
  const auto lines = readConfigFile(std::string(path), error);
  if (!lines)
    return false;
  // Stops at the first bad line. The lines before it have already changed options, so the caller
  // must drop them on false, as parseServerOptions does.
  for (const ConfigOption& line : *lines)
    if (!applyOption(line.name, line.value, options, error)) {
      // Puts the place in front of the message, as in "FILE:7: bad --threads: 0".
      error = std::string(path) + ":" + std::to_string(line.line) + ": " + error;
      return false;
    }
  return true;
}

/// The options that take a value (also as --option=VALUE).
bool takesValue(std::string_view name) {
  // Must stay in step with applyOption: an option handled there but not listed here works in a
  // configuration file and is unknown on the command line. --config is the exception, as
  // parseServerOptions handles it.
  static constexpr std::string_view kNames[] = {"--listen",          "--database",     "--fault",   "--idle-timeout",
                                                "--max-connections", "--max-per-peer", "--threads", "--record", "--shard-timeout",
                                                "--index-dir",       "--config"};
  for (std::string_view known : kNames)
    if (name == known)
      return true;
  return false;
}

}  // namespace

// The defaults shown come from the constants, so the text follows when one of them changes.
std::string serverHelpText() {
  return std::string(kServerUsage) +
         "\n\nServes directories of documents, or Xapian databases, as WAIS databases.\n\n"
         "  --listen HOST:PORT           address to listen on (default " +
         std::string(kDefaultListenHost) + ":" + std::to_string(kDefaultListenPort) +
         "; PORT 0: a free port)\n"
         "  --database NAME=DIR          serve the documents under DIR as database NAME\n"
         "  --database NAME=xapian:SPEC  serve Xapian shards made elsewhere as database NAME\n"
         "  --index-dir DIR              keep the indexes in DIR\n"
         "  --index-only                 bring the indexes up to date and exit\n"
         "  --prune                      remove the indexes of databases not served here\n"
         "  --allow-outside-links        also serve symbolic links that lead out of a directory\n"
         "  --config FILE                read options from FILE (one per line, without the dashes)\n"
         "  --fault MODE[:COUNT]         misbehave on purpose, to test clients\n"
         "  --idle-timeout SECONDS       close connections idle this long (default " +
         std::to_string(kDefaultIdleTimeoutSeconds) +
         "; 0: never)\n"
         "  --max-connections N          serve at most N connections at once (default " +
         std::to_string(kDefaultMaxConnections) +
         ")\n"
         "  --max-per-peer N             serve at most N connections of one address (default " +
         std::to_string(kDefaultMaxPerPeer) +
         ")\n"
         "  --threads N                  answer with N worker threads (default one per core, 2 to " +
         std::to_string(kMaxDefaultWorkerThreads) +
         ")\n"
         "  --shard-timeout MS           wait at most MS milliseconds for a remote shard (default " +
         std::to_string(kDefaultShardTimeoutMilliseconds) +
         ")\n"
         "  --record DIR                 write the messages received into DIR\n"
         "  -h, --help                   print this help and exit\n"
         "  --version                    print the version and exit\n\n"
         "Options with a value also take the form --option=VALUE. See ferret-server(1).";
}

bool parseListenAddress(std::string_view text, std::string& host, std::uint16_t& port) {
  // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8000"
  // gives the host ::1 and port 8000, while "::1:8000" is refused as ambiguous.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0)
    return false;
  std::string_view hostPart = text.substr(0, colon);
  if (hostPart.front() == '[') {
    // Three characters is the least that leaves something between the brackets, so "[]" is
    // refused.
    if (hostPart.size() < 3 || hostPart.back() != ']')
      return false;
    hostPart = hostPart.substr(1, hostPart.size() - 2);
  } else if (hostPart.find(':') != std::string_view::npos) {
    return false;  // an IPv6 address needs brackets
  }
  if (!parseNumber(text.substr(colon + 1), port))
    return false;
  // Stored without the brackets, and only once the port has been accepted.
  host = std::string(hostPart);
  return true;
}

// Returns nullopt with error set on the first problem.
std::optional<ServerOptions> parseServerOptions(std::span<const std::string> arguments, std::string& error) {
  ServerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    // Ends the parse at once, so help and version need no --database and whatever follows them is
    // not checked. A bad option before them is still an error.
    if (name == "--help" || name == "-h") {
      options.help = true;
      return options;
    }
    if (name == "--version") {
      options.version = true;
      return options;
    }
    // Matches the whole argument, so "--prune=yes" is not taken as a switch. It is split further
    // down and refused there as an unknown option.
    if (bool* flag = flagOption(name, options)) {
      *flag = true;
      continue;
    }
    if (name.empty() || name[0] != '-') {
      error = "unexpected argument: " + std::string(name);
      return std::nullopt;
    }
    std::string_view value;
    const std::size_t equals = name.find('=');
    // Only a double dash allows the joined form. The first equals sign splits it, so
    // "--database=a=/x" gives the value "a=/x".
    const bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string_view::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    if (!takesValue(name)) {
      error = "unknown option: " + std::string(name);
      return std::nullopt;
    }
    if (!inlineValue) {
      if (i + 1 >= arguments.size()) {
        error = "missing value for " + std::string(name);
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like: "--record --prune" records into a
      // directory called --prune.
      value = arguments[++i];
    }
    // --config is handled here and not in applyOption, so inside a configuration file it is an
    // unknown option and files cannot include one another.
    if (!(name == "--config" ? applyConfigFile(value, options, error) : applyOption(name, value, options, error)))
      return std::nullopt;
  }
  // Checked after the last argument, because the databases may come from a configuration file.
  if (options.databases.empty()) {
    error = "no --database given";
    return std::nullopt;
  }
  return options;
}

std::size_t defaultWorkerThreads() {
  // hardware_concurrency may return 0 when the number of cores is unknown, and the lower bound
  // then gives 2 threads.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, kMaxDefaultWorkerThreads);
}

}  // namespace ferret
