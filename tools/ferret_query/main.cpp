// ferret-query: searches WAIS sources from the command line and fetches a
// result, on the same session code as the client.
#include <cstdio>
#include <string>
#include <vector>

#include "base/settings.h"
#include "session/session.h"
#include "tools/ferret_query/query_command.h"
#include "tools/ferret_query/query_options.h"
#include "transport/transport_capacity.h"

// Settles what needs no session first, so a bad command line, --help and --version return before
// any buffer is allocated. Arguments that are refused give kQueryUsageStatus, while a failed
// allocation gives kQueryFailureStatus.
int main(int argc, char** argv) {
  using namespace ferret;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const std::optional<QueryOptions> options = parseQueryOptions(arguments, error);
  if (!options) {
    std::fprintf(stderr, "ferret-query: %s\n%s\n", error.c_str(), kQueryUsage);
    return kQueryUsageStatus;
  }
  if (options->help) {
    std::printf("%s\n\n%s\n", kQueryUsage, kQueryOptionHelp);
    return kQuerySuccessStatus;
  }
  if (options->version) {
    std::printf("ferret-query %s\n", FERRET_VERSION);
    return kQuerySuccessStatus;
  }
  // runQueryCommand copies this name with snprintf into a buffer treated as kPathSettingCapacity
  // bytes, which would silently cut a longer one short. A name of exactly that size is refused
  // too, as the terminating zero needs a place.
  if (options->outputPath && options->outputPath->size() >= kPathSettingCapacity) {
    std::fprintf(stderr, "ferret-query: the file name after -o is too long\n%s\n", kQueryUsage);
    return kQueryUsageStatus;
  }
  Session session;
  if (!session.allocateBuffers()) {
    std::fprintf(stderr, "ferret-query: not enough memory for the communication buffers\n");
    return kQueryFailureStatus;
  }
  return runQueryCommand(session, *options, stdout, stderr);
}
