/*
 * Loads the table of document types and answers lookups in it. loadTypeTable finds the file and
 * has readTypeTable parse it line by line into the shared typeTable, or ends the program. After
 * that, findTypeIndex turns a type name into an index and typeTextFlag turns the index into the
 * flag. An index holds only until the table is read again.
 */
#include "sources/type_table.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

#include "base/character_classes.h"
#include "base/checked_memory.h"
#include "base/data_file_places.h"
#include "base/decimal_reader.h"
#include "base/error_box.h"
#include "base/settings.h"
#include "base/text_file_reader.h"

namespace ferret {

std::vector<TypeEntry> typeTable;

namespace {

void skipWhiteSpace(std::string_view& text) {
  while (!text.empty() && isWhiteSpace(text.front()))
    text.remove_prefix(1);
}

// A signed decimal number at the front of text, clamped to 16 bits.
std::optional<std::int16_t> readFlag(std::string_view text) {
  const std::optional<DecimalNumber> flag =
      readDecimal(text, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
  if (!flag)
    return std::nullopt;
  // The value is already clamped, so the cast cannot change it. Without the clamp 65536 would
  // become 0 and turn a text type into one that is not.
  return static_cast<std::int16_t>(flag->value);
}

// A name and a number, the way "%s %d" reads them; no value when either is missing.
std::optional<TypeEntry> parseTypeLine(std::string_view text) {
  // For "  GIF  0" the name length is 3, the rest after the name is "  0", and skipping its white
  // space leaves "0" for readFlag.
  skipWhiteSpace(text);
  std::size_t nameLength = 0;
  while (nameLength < text.size() && !isWhiteSpace(text[nameLength]))
    ++nameLength;
  if (nameLength == 0)
    return std::nullopt;
  TypeEntry entry{std::string(text.substr(0, nameLength)), 0};
  text.remove_prefix(nameLength);
  skipWhiteSpace(text);
  const std::optional<std::int16_t> flag = readFlag(text);
  if (!flag)
    return std::nullopt;
  entry.isText = *flag;
  return entry;
}

// The first place the type table is looked for: sourcePattern up to its '*'
// (the pattern holds "./*.src" at that moment).
std::string typeTableDirectory() {
  const std::string pattern(sourcePattern);
  const std::size_t star = pattern.find('*');
  return pattern.substr(0, star == std::string::npos ? pattern.size() : star);
}

}  // namespace

int readTypeTable(const char* path) {
  FileHandle file = openForReading(path);
  if (!file)
    return -1;
  TextFileReader reader(file.get());
  // Entries are gathered aside and replace typeTable only at the end, so a failed open leaves the
  // old table. A file without a usable line still succeeds and leaves the table empty.
  std::vector<TypeEntry> entries;
  while (std::optional<std::string> line = reader.readLine(kTypeLineLimit)) {
    const std::string_view text = lineText(*line);
    // The test for empty must come first, as front() needs a character. A line of spaces passes
    // here and is dropped by parseTypeLine.
    if (text.empty() || text.front() == '#' || text.front() == '\n')
      continue;
    if (std::optional<TypeEntry> entry = parseTypeLine(text))
      entries.push_back(std::move(*entry));
  }
  typeTable = std::move(entries);
  return 0;
}

void loadTypeTable() {
  const std::string directory = typeTableDirectory();
  if (readTypeTable(findDataFile(kTypeTableFileName, directory).c_str()) == 0)
    return;
  const std::string message = std::string(kTypeTableMissingMessage) + "\nLooked for it in:\n" +
                              listDataFilePlaces(kTypeTableFileName, directory);
  showErrorBox(message.c_str());
  std::exit(kFatalExitStatus);
}

int findTypeIndex(const char* typeName) {
  if (typeName == nullptr)
    return 0;
  const std::string_view name(typeName);
  for (std::size_t i = 0; i < typeTable.size(); ++i)
    if (typeTable[i].name == name)
      return static_cast<int>(i);
  // The same 0 means "first entry" and "not found", so callers cannot tell them apart.
  return 0;
}

std::int16_t typeTextFlag(int index) {
  // Also covers the 0 that findTypeIndex returns for an empty table.
  if (index < 0 || static_cast<std::size_t>(index) >= typeTable.size())
    return 0;
  return typeTable[static_cast<std::size_t>(index)].isText;
}

}  // namespace ferret
