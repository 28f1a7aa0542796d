#pragma once
// The configuration file "ferret.cnf" (optional; from the current directory,
// else the user's configuration directory, else the installed data).
//
//   # a comment: the line's very first character is '#'
//   commonsourcedir /usr/local/share/ferret/sources/
//   localsourcedir  /home/me/.ferret/sources/
//   spoolfile       /tmp/wais.$$$
//   maxsearches     32
//   maxsearchesperserver 8
//
// How the file is cut into lines, how a key matches and where a value starts
// is base/configuration_lines.h. The two run limits are read by
// session/run_limits_configuration.h (which ferret-query uses too) into
// runLimits(); the shell reads the rest:
// - Keys are matched in the order commonsourcedir, localsourcedir, spoolfile,
//   after the two limits; a matching line without a value is ignored.
// - A later line for the same key wins; lines matching no key are ignored.

#include "base/configuration_lines.h"

namespace ferret {

/// Applies the configuration line line (its line feed may still be there) to
/// the settings; lines that set nothing are ignored.
void applyConfigurationLine(const char* line);

/// Reads the configuration file at path into the settings; 0 when it was
/// read, -1 when it could not be opened (the settings are then unchanged).
int readConfigurationFile(const char* path);

}  // namespace ferret
