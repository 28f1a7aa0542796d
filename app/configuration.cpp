#include "app/configuration.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/character_classes.h"
#include "base/decimal_reader.h"
#include "base/settings.h"
#include "base/text_file_reader.h"
#include "session/search_run.h"

namespace ferret {
namespace {

struct ConfigurationKey {
  std::string_view key;
  char* setting;
  std::size_t capacity;
};

const ConfigurationKey kKeys[] = {
    {"commonsourcedir", commonSourceDir, kDirectorySettingCapacity},
    {"localsourcedir", localSourceDir, kDirectorySettingCapacity},
    {"spoolfile", spoolPath, kPathSettingCapacity},
};

// The numbers; "maxsearchesperserver" before "maxsearches", its prefix.
struct NumberKey {
  std::string_view key;
  int RunLimits::*setting;
};

const NumberKey kNumberKeys[] = {
    {"maxsearchesperserver", &RunLimits::perServer},
    {"maxsearches", &RunLimits::overall},
};

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithIgnoringCase(std::string_view line, std::string_view key) {
  return line.size() >= key.size() &&
         std::equal(key.begin(), key.end(), line.begin(),
                    [](char k, char l) { return k == lowerAscii(l); });
}

// The value of a line: from its first space on, white space skipped.
std::optional<std::string> lineValue(std::string_view line) {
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

}  // namespace

void applyConfigurationLine(const char* text) {
  if (text == nullptr || text[0] == '#')
    return;
  std::string withoutLineFeed(text);
  const std::size_t lineFeed = withoutLineFeed.find('\n');
  if (lineFeed != std::string::npos)
    withoutLineFeed.erase(lineFeed, 1);
  for (const NumberKey& key : kNumberKeys) {
    if (!startsWithIgnoringCase(withoutLineFeed, key.key))
      continue;
    // A value that is no number, or out of range, leaves the setting alone.
    if (std::optional<std::string> value = lineValue(withoutLineFeed))
      if (const std::optional<DecimalNumber> number = readDecimal(*value, 1, kMostSearchesAtOnce);
          number && number->inRange)
        runLimits().*key.setting = static_cast<int>(number->value);
    return;
  }
  for (const ConfigurationKey& key : kKeys) {
    if (!startsWithIgnoringCase(withoutLineFeed, key.key))
      continue;
    if (std::optional<std::string> value = lineValue(withoutLineFeed))
      setSetting(key.setting, key.capacity, *value);
    return;
  }
}

int readConfigurationFile(const char* path) {
  FileHandle file = openForReading(path);
  if (!file)
    return -1;
  TextFileReader reader(file.get());
  while (std::optional<std::string> line = reader.readLine(kConfigurationLineLimit))
    applyConfigurationLine(std::string(lineText(*line)).c_str());
  return 0;
}

}  // namespace ferret
