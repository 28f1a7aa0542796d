/*
 * Turns the file into a stream of line texts: each piece read is stripped of its line feed,
 * comments are dropped, and the rest goes to the caller's function. That function can then test a
 * line for a key and take its value, two steps that know nothing of each other.
 */
#include "base/configuration_lines.h"

#include <algorithm>

#include "base/character_classes.h"
#include "base/text_file_reader.h"

namespace ferret {
namespace {

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<std::string> configurationLineText(const char* line) {
  if (line == nullptr || line[0] == '#')
    return std::nullopt;
  std::string text(line);
  if (const std::size_t lineFeed = text.find('\n'); lineFeed != std::string::npos)
    text.erase(lineFeed, 1);
  return text;
}

// Only the line's letters are lowered, so a key with a capital never matches. The size test keeps
// std::equal inside a shorter line.
bool configurationLineHasKey(std::string_view line, std::string_view key) {
  return line.size() >= key.size() &&
         std::equal(key.begin(), key.end(), line.begin(), [](char k, char l) { return k == lowerAscii(l); });
}

// "dir  C:\DATA" gives "C:/DATA"; "dir " gives an empty value, not nullopt.
std::optional<std::string> configurationValue(std::string_view line) {
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos)
    return std::nullopt;
  std::string_view value = line.substr(space);
  while (!value.empty() && isWhiteSpace(value.front()))
    value.remove_prefix(1);
  std::string result(value);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

int readConfigurationLines(const char* path, const std::function<void(std::string_view line)>& apply) {
  FileHandle file = openForReading(path);
  if (!file)
    return -1;
  TextFileReader reader(file.get());
  while (std::optional<std::string> line = reader.readLine(kConfigurationLineLimit))
    if (const std::optional<std::string> text = configurationLineText(std::string(lineText(*line)).c_str()))
      apply(*text);
  return 0;
}

}  // namespace ferret
