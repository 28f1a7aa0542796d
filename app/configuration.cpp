/*
 * Applies configuration lines to settings shared by the whole program. A single line and a whole
 * file both end in applyLine, which offers each line to the run limits first and then to the table
 * of directory and path settings.
 */
#include "app/configuration.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/settings.h"
#include "session/run_limits_configuration.h"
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

void applyLine(std::string_view line) {
  if (applyRunLimitsLine(line, runLimits()))
    return;
  for (const ConfigurationKey& key : kKeys) {
    if (!configurationLineHasKey(line, key.key))
      continue;
    // The key has matched, so the search ends here even without a value, and the setting then
    // keeps what it had.
    if (const std::optional<std::string> value = configurationValue(line))
      setSetting(key.setting, key.capacity, *value);
    return;
  }
}

}  // namespace

void applyConfigurationLine(const char* text) {
  if (const std::optional<std::string> line = configurationLineText(text))
    applyLine(*line);
}

int readConfigurationFile(const char* path) {
  return readConfigurationLines(path, applyLine);
}

}  // namespace ferret
