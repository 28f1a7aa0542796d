#include "sources/source_fields.h"

#include <algorithm>

#include "app/base/character_classes.h"

namespace ferret {
namespace {

constexpr unsigned long kHighestPort = 65535;
constexpr std::size_t kPortDigitsLimit = 5;

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return isWhiteSpace(c); });
}

SourceFieldProblem emptyField(SourceField field, const char* label) {
  return {field, std::string(label) + " must not be empty"};
}

}  // namespace

bool isValidPort(const std::string& port) {
  if (port.empty() || port.size() > kPortDigitsLimit || !std::all_of(port.begin(), port.end(), isDigit))
    return false;
  unsigned long value = 0;
  for (const char digit : port)
    value = value * 10 + static_cast<unsigned long>(digit - '0');
  return value >= 1 && value <= kHighestPort;
}

std::optional<SourceFieldProblem> checkSourceFields(const SourceFields& fields) {
  if (isBlank(fields.name))
    return emptyField(SourceField::kName, "Source Name");
  if (isBlank(fields.server))
    return emptyField(SourceField::kServer, "Server");
  if (!isValidPort(fields.port))
    return SourceFieldProblem{SourceField::kPort, "Port must be a number from 1 to 65535"};
  if (isBlank(fields.database))
    return emptyField(SourceField::kDatabase, "Database");
  return std::nullopt;
}

}  // namespace ferret
