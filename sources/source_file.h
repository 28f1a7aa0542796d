#pragma once
// Source description files ("*.src"): one source per file.
//
// Written exactly as (each line ending in a line feed; <tab> is one tab):
//
//   Headline: <name>
//   (: source
//   <tab>:ip-name "<server>"
//   <tab>:tcp-port <port>
//   <tab>:database-name "<database>"
//   )
//
// Read more leniently, as text (CR LF or LF), in lines of at most
// kSourceLineLimit characters (a longer line is consumed as several lines):
// - Every line is searched anywhere for the keys "ip-name", "ip-address",
//   "database-name" and "tcp-port", in that order; the value after a key (see
//   sourceValue) sets the server (both "ip-name" and "ip-address"), the
//   database or the port. A later occurrence replaces an earlier value.
// - A line containing "Headline: " gives the name: the line from its
//   eleventh character on, ending just before a ".src" in that text if there
//   is one, else at the line feed or after kHeadlineNameLimit characters,
//   whichever comes first. The name is not unquoted or trimmed.
// - Everything else is ignored. The source enters the catalogue only when the
//   server, database, port and name were all found.
// - A NUL byte ends the text of its line.

#include <cstddef>
#include <string>
#include <string_view>

namespace ferret {

/// Longest line a source file reader takes at once, in characters.
inline constexpr std::size_t kSourceLineLimit = 127;
/// Longest name taken from a "Headline: " line without ".src".
inline constexpr std::size_t kHeadlineNameLimit = 20;

/// Writes a source file in the format above, replacing an existing file only
/// once the new one is complete; 0 on success, -1 when it cannot be written
/// (an old file is then left as it was).
int writeSourceFile(const char* path, const char* name, const char* database, const char* port,
                    const char* server);

/// Reads the source file at path and, when it is complete, enters it into the
/// catalogue with addCatalogueEntry. When the file cannot be opened, shows
/// "error opening datafile '<path>'!\n" with showErrorBox. 0 when the source
/// was entered, -1 otherwise.
int readSourceFile(const char* path);

/// The value that follows a key: rest is the line after the key. Spaces are
/// skipped, then one double quote if there is one; the value ends before the
/// line feed, or before a double quote that stands just before it. Without a
/// line feed the value runs to the end of rest, a closing quote included.
std::string sourceValue(std::string_view rest);

}  // namespace ferret
