#pragma once
// The run limits as the configuration file sets them: the one reader of the
// keys maxsearches and maxsearchesperserver, used by the client's shell
// (app/configuration.h) and by ferret-query, so that both run with the same
// limits from the same ferret.cnf.
//
//   maxsearches          32   sources a run asks at once (RunLimits::overall)
//   maxsearchesperserver 8    of them on one server (RunLimits::perServer)
//
// The lines follow base/configuration_lines.h; maxsearchesperserver is tried
// before maxsearches, its prefix. A value is a decimal number from 1 to
// kMostSearchesAtOnce, blanks around it allowed; anything else (no value, 0,
// a larger number, a sign of minus, letters or a fraction after the digits)
// leaves the limit as it was. A later line for the same key wins.

#include <string_view>

#include "session/search_run.h"

namespace ferret {

/// Applies line (a line's text, see configurationLineText) to limits when
/// it is a line of one of the two keys; returns whether it is, whether or not
/// its value was taken. Other lines leave limits alone.
bool applyRunLimitsLine(std::string_view line, RunLimits& limits);

/// Applies every line of the configuration file at path to limits; 0 when the
/// file was read, -1 when it could not be opened (limits are then unchanged).
int readRunLimits(const char* path, RunLimits& limits);

}  // namespace ferret
