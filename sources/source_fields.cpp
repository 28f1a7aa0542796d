/*
 * Finds the first thing wrong with the texts of a source and answers with the field to focus and
 * the message to show. checkSourceFields stops at the first failed test, so each later test can
 * rely on the earlier ones: a server of spaces only is reported as empty, not as holding blanks.
 * No state is kept and the texts are not changed.
 */
#include "sources/source_fields.h"

#include <algorithm>

#include "base/character_classes.h"
#include "base/decimal_reader.h"

namespace ferret {
namespace {

constexpr long kHighestPort = 65535;
constexpr std::size_t kPortDigitsLimit = 5;

bool isBlank(const std::string& text) {
  // all_of is true for an empty range, so an empty text counts as blank too.
  return std::all_of(text.begin(), text.end(), [](char c) { return isWhiteSpace(c); });
}

// A server name never holds a blank, and a database with one could not be
// written into a question file's results and read back.
bool hasBlank(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return isWhiteSpace(c); });
}

SourceFieldProblem blankInField(SourceField field, const char* label) {
  return {field, std::string(label) + " must not contain blanks"};
}

SourceFieldProblem emptyField(SourceField field, const char* label) {
  return {field, std::string(label) + " must not be empty"};
}

}  // namespace

bool isValidPort(const std::string& port) {
  if (port.empty() || port.size() > kPortDigitsLimit || !std::all_of(port.begin(), port.end(), isDigit))
    return false;
  // The text holds one to five digits here, so there is a number to dereference. "65536" gets this
  // far and fails the range, while "000080" was already refused for its length.
  return readDecimal(port, 1, kHighestPort)->inRange;
}

std::optional<SourceFieldProblem> checkSourceFields(const SourceFields& fields) {
  if (isBlank(fields.name))
    return emptyField(SourceField::kName, "Source Name");
  if (isBlank(fields.server))
    return emptyField(SourceField::kServer, "Server");
  if (hasBlank(fields.server))
    return blankInField(SourceField::kServer, "Server");
  if (!isValidPort(fields.port))
    return SourceFieldProblem{SourceField::kPort, "Port must be a number from 1 to 65535"};
  if (isBlank(fields.database))
    return emptyField(SourceField::kDatabase, "Database");
  if (hasBlank(fields.database))
    return blankInField(SourceField::kDatabase, "Database");
  return std::nullopt;
}

}  // namespace ferret
