/*
 * Translates a configuration file into the options the command line would have given.
 * readConfigFile loads the whole file and picks the directory for relative paths; parseConfigText
 * then goes line by line and stops at the first bad one, returning no options at all. Option names
 * are not checked against a list of known ones here, so an unknown name is passed on to the
 * caller.
 */
#include "server/config_file.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace ferret {
namespace {

// The carriage return counts as a blank, so files with CRLF line ends parse alike.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

/// Splits "first rest of the line" at its first run of blanks.
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) {
  const std::size_t end = text.find_first_of(kBlanks);
  if (end == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, end), trimmed(text.substr(end))};
}

/// The options whose values are paths.
bool takesPath(std::string_view name) { return name == "record" || name == "index-dir"; }

// An absolute path is kept as written; "../data" against "/etc/ferret" becomes "/etc/data".
std::string resolved(std::string_view value, const std::filesystem::path& directory) {
  const std::filesystem::path path{std::string(value)};
  return path.is_absolute() ? path.string() : (directory / path).lexically_normal().string();
}

}  // namespace

std::optional<std::vector<ConfigOption>> parseConfigText(const std::string& text, const std::string& fileName,
                                                         const std::filesystem::path& directory, std::string& error) {
  std::vector<ConfigOption> options;
  std::istringstream lines(text);
  std::string line;
  // Skipped lines are counted too, so the number in an error matches the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string_view content = trimmed(line);
    // Only a leading '#' starts a comment; further on in a line it belongs to the value.
    if (content.empty() || content.front() == '#')
      continue;
    // Both are views into line, which the next getline overwrites, so whatever is kept is copied
    // into strings.
    const auto [name, value] = firstWord(content);
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    const bool flag = name == "index-only" || name == "prune" || name == "allow-outside-links";
    // True for "prune yes" (a switch with a value) and for "listen" alone (an option without one).
    if (value.empty() != flag) {
      error = where + (flag ? "no value expected for " : "missing value for ") + std::string(name);
      return std::nullopt;
    }
    if (name == "config") {
      error = where + "a configuration file cannot name another";
      return std::nullopt;
    }
    if (name.starts_with("-")) {
      error = where + "write the option without dashes: " + std::string(name);
      return std::nullopt;
    }
    if (name == "database") {
      const auto [databaseName, databaseDirectory] = firstWord(value);
      if (databaseDirectory.empty()) {
        error = where + "expected database NAME DIR";
        return std::nullopt;
      }
      // "database docs my files" read from /srv gives "docs=/srv/my files": only the first blank
      // run separates the name.
      options.push_back({"--database", std::string(databaseName) + "=" + resolved(databaseDirectory, directory),
                         number});
    } else {
      options.push_back({"--" + std::string(name), takesPath(name) ? resolved(value, directory) : std::string(value),
                         number});
    }
  }
  return options;
}

std::optional<std::vector<ConfigOption>> readConfigFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read configuration file " + path.string();
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A bare file name has no parent path, so the current directory stands in for it.
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  return parseConfigText(text, path.string(), directory, error);
}

}  // namespace ferret
