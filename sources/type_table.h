#pragma once
// The type table: which document types are text.
//
// File "ferret.typ", read once at start-up from the first of the data file
// places that has one (base/data_file_places.h: the current directory,
// the user's configuration directory, the installed data), as text (CR LF or LF line ends):
//
//   # a comment: any line whose first character is '#'
//   TEXT 1
//   WSRC 1
//   GIF  0
//
// - One entry per line: the type name (everything up to the first white
//   space, leading white space skipped), white space, the text flag as a
//   decimal number (optional sign; nonzero means text). Whatever follows the
//   number is ignored.
// - Lines are read with a limit of kTypeLineLimit characters; a longer line
//   is consumed as several successive lines.
// - A line starting with '#' and a line that is empty are skipped; so is a
//   line that does not hold a name followed by a number.
// - Entries keep file order. The first entry whose name matches (exact,
//   case-sensitive) is used, and entry 0 is the default for every type the
//   table does not list.
//
// There is no limit on the number of entries or the length of a name (beyond
// the line limit). A flag beyond the 16-bit range is clamped, so it keeps its
// meaning.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ferret {

/// Longest line of the type table, in characters.
inline constexpr std::size_t kTypeLineLimit = 127;

/// The type table's file name.
inline constexpr const char* kTypeTableFileName = "ferret.typ";

/// Shown before the program ends when the type table cannot be opened.
inline constexpr const char* kTypeTableMissingMessage =
    "Fatal Error: Cannot open\nfile \"ferret.typ\", aborting...";

/// One document type and whether documents of it are text.
struct TypeEntry {
  std::string name;
  std::int16_t isText = 0;  // nonzero: text
};

/// The program's type table, in file order.
extern std::vector<TypeEntry> typeTable;

/// Reads the type table file at path, replacing typeTable; 0 on success,
/// -1 when the file cannot be opened (typeTable is then left unchanged).
int readTypeTable(const char* path);

/// Reads "ferret.typ" from the first data file place that has one, the
/// directory of sourcePattern (the current directory during start-up) first.
/// When none can be opened, shows kTypeTableMissingMessage followed by the
/// places looked in and ends the program with exit status 255.
void loadTypeTable();

/// Index of the first entry named typeName, 0 when none is.
int findTypeIndex(const char* typeName);

/// The text flag of entry index; 0 when there is no such entry (an empty table).
std::int16_t typeTextFlag(int index);

}  // namespace ferret
