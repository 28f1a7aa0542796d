/*
 * Turns configuration lines into run limits. The file reader hands its lines to
 * applyRunLimitsLine, which finds the key in a table and stores the value only if limitValue
 * accepts it.
 */
#include "session/run_limits_configuration.h"

#include <optional>
#include <string>

#include "base/character_classes.h"
#include "base/configuration_lines.h"
#include "base/decimal_reader.h"

namespace ferret {
namespace {

struct LimitKey {
  std::string_view key;
  int RunLimits::*limit;
};

// "maxsearchesperserver" before "maxsearches", its prefix.
const LimitKey kLimitKeys[] = {
    {"maxsearchesperserver", &RunLimits::perServer},
    {"maxsearches", &RunLimits::overall},
};

// The limit a value gives: a number in range with nothing but white space after it.
std::optional<int> limitValue(std::string_view value) {
  const std::optional<DecimalNumber> number = readDecimal(value, 1, kMostSearchesAtOnce);
  // A number that was read may still be out of range, so both are checked.
  if (!number || !number->inRange)
    return std::nullopt;
  // "8" followed by blanks gives 8; "8.5" stops after the digit and is refused because of ".5".
  for (const char c : value.substr(number->length))
    if (!isWhiteSpace(c))
      return std::nullopt;
  return static_cast<int>(number->value);
}

}  // namespace

bool applyRunLimitsLine(std::string_view line, RunLimits& limits) {
  for (const LimitKey& key : kLimitKeys) {
    if (!configurationLineHasKey(line, key.key))
      continue;
    if (const std::optional<std::string> value = configurationValue(line))
      if (const std::optional<int> limit = limitValue(*value))
        limits.*key.limit = *limit;
    // The key matched, so the line counts as handled even if its value was refused.
    return true;
  }
  return false;
}

int readRunLimits(const char* path, RunLimits& limits) {
  return readConfigurationLines(path, [&limits](std::string_view line) { applyRunLimitsLine(line, limits); });
}

}  // namespace ferret
