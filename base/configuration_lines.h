#pragma once
// The lines of the configuration file "ferret.cnf", apart from what any key
// means: the client's shell reads its directory settings with these, the
// run engine its limits (session/run_limits_configuration.h), so both read
// one file by one set of rules.
//
// The file is read as text (CR LF or LF) in pieces of at most
// kConfigurationLineLimit characters: a longer physical line is taken as
// several lines, each treated like a line of its own. A NUL byte ends the
// text of its line, and the line's first line feed is removed. A line whose
// very first character is '#' is a comment.
//
// A key is a case-insensitive prefix of the line; what follows its letters
// is not examined ("SPOOLFILE=" still matches "spoolfile"). The value starts
// at the first space anywhere in the line: all white space there is skipped
// and the rest is taken unchanged, trailing blanks included, with every
// backslash turned into '/' (values copied from DOS notes). A line without a
// space has no value.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ferret {

/// Longest line the configuration reader takes at once, in characters.
inline constexpr std::size_t kConfigurationLineLimit = 99;

/// The configuration file's name, looked up in the data file places
/// (base/data_file_places.h), the current directory first.
inline constexpr const char* kConfigurationFileName = "ferret.cnf";

/// The text of a read line without its first line feed; nullopt for a
/// comment or a null line.
std::optional<std::string> configurationLineText(const char* line);

/// Whether line begins with key (lower case), letters compared without case.
bool configurationLineHasKey(std::string_view line, std::string_view key);

/// The value of line (see the top of this header); nullopt when the line has
/// no space.
std::optional<std::string> configurationValue(std::string_view line);

/// Reads the configuration file at path and calls apply with the text of
/// every line that is not a comment, in order; 0 when the file was read, -1
/// when it could not be opened (apply is then never called).
int readConfigurationLines(const char* path, const std::function<void(std::string_view line)>& apply);

}  // namespace ferret
