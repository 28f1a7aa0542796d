#pragma once
// What ferret-query does once its arguments are parsed: search each source
// file in turn, print the merged results by score, and optionally fetch one.
//
// Results go to standard output, one line each, fields separated by tabs:
//   <score, right-aligned in 4 columns> <headline>	<type>	<size>	<source name>
// Everything else (connection failures, server diagnostics, the session's
// messages, the progress bar) goes to standard error, each message on a line
// of its own beginning "ferret-query: ".

#include <cstdio>

#include "session/session.h"
#include "tools/ferret_query/query_options.h"

namespace ferret {

/// Runs the query through session (its buffers allocated); the exit status: 0
/// when every source answered without a diagnostic and the fetch (if asked
/// for) succeeded, 1 otherwise.
int runQueryCommand(Session& session, const QueryOptions& options, std::FILE* out, std::FILE* err);

}  // namespace ferret
