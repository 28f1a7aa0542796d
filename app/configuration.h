#pragma once
// The configuration file "ferret.cnf" (optional; from the current directory,
// else the user's configuration directory, else the installed data).
//
// Read as text (CR LF or LF), in lines of at most kConfigurationLineLimit
// characters: a longer physical line is consumed as several lines, each
// treated like a line of its own.
//
//   # a comment: the line's very first character is '#'
//   commonsourcedir /usr/local/share/ferret/sources/
//   localsourcedir  /home/me/.ferret/sources/
//   spoolfile       /tmp/wais.$$$
//   maxsearches     32
//   maxsearchesperserver 8
//
// - The line's first line feed, if any, is removed.
// - Keys are matched as case-insensitive prefixes of the line, in the order
//   commonsourcedir, localsourcedir, spoolfile; what follows the key's letters
//   is not examined ("SPOOLFILE=" still matches).
// - The value starts at the first space anywhere in the line: all white space
//   there is skipped and the rest of the line is taken unchanged, trailing
//   blanks included. A matching line without a space is ignored.
// - Every backslash in a value becomes '/' (values copied from DOS notes).
// - maxsearches and maxsearchesperserver (matched before maxsearches) are
//   numbers from 1 to kMostSearchesAtOnce: how many sources a run asks at
//   once, overall and on one server (runLimits(), session/search_run.h); 1
//   and 1 ask them one after another. Any other value leaves the setting.
// - A later line for the same key wins; lines matching no key are ignored.
// - A NUL byte ends the text of its line.

#include <cstddef>

namespace ferret {

/// Longest line the configuration reader takes at once, in characters.
inline constexpr std::size_t kConfigurationLineLimit = 99;

/// The configuration file's name, opened relative to the current directory.
inline constexpr const char* kConfigurationFileName = "ferret.cnf";

/// Applies the configuration line line (its line feed may still be there) to
/// the settings; lines that set nothing are ignored.
void applyConfigurationLine(const char* line);

/// Reads the configuration file at path into the settings; 0 when it was
/// read, -1 when it could not be opened (the settings are then unchanged).
int readConfigurationFile(const char* path);

}  // namespace ferret
