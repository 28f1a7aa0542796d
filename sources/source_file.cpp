/*
 * Writes one source as a small text file and reads such files back into the catalogue. Reading
 * passes each line through takeLine, which gathers the values in a SourceValues, and
 * addCatalogueEntry is called only after the whole file has been read and all four values were
 * seen. The keys in writeSourceFile's text and those searched for in takeLine have to stay in
 * step, or written files can no longer be read.
 */
#include "sources/source_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/atomic_file_write.h"
#include "base/error_box.h"
#include "base/text_file_reader.h"
#include "sources/source_catalogue.h"

namespace ferret {
namespace {

constexpr std::string_view kHeadlineKey = "Headline: ";
constexpr std::string_view kSourceExtension = ".src";

// The four values a source file must provide, collected line by line.
struct SourceValues {
  std::optional<std::string> server;
  std::optional<std::string> database;
  std::optional<std::string> port;
  std::optional<std::string> name;

  // Tells whether each value was seen, not whether it has text: an empty value counts as provided.
  bool complete() const { return server && database && port && name; }
};

std::string text(const char* value) {
  // Building a std::string from a null pointer is undefined, so null is written as an empty value.
  return value == nullptr ? std::string() : std::string(value);
}

void takeKey(std::string_view line, std::string_view key, std::optional<std::string>& value) {
  const std::size_t found = line.find(key);
  // A line without the key leaves the earlier value alone. For ":tcp-port 210" and a line feed,
  // sourceValue gets " 210" with the line feed and returns "210".
  if (found != std::string_view::npos)
    value = sourceValue(line.substr(found + key.size()));
}

// The name of a "Headline: " line: the text from the line's eleventh
// character. ".src" is looked for only there, so the cut never falls in front
// of the name's start.
std::string headlineName(std::string_view line) {
  // The line must have at least ten characters, which takeLine ensures by finding the key first.
  // The cut is by position, not at the key: "X Headline: abc" gives ": abc".
  const std::string_view rest = line.substr(kHeadlineKey.size());
  const std::size_t extension = rest.find(kSourceExtension);
  if (extension != std::string_view::npos)
    return std::string(rest.substr(0, extension));
  // Without a line feed find returns npos, the largest value, so min picks the limit.
  return std::string(rest.substr(0, std::min(rest.find('\n'), kHeadlineNameLimit)));
}

void takeLine(std::string_view line, SourceValues& values) {
  takeKey(line, "ip-name", values.server);
  // Searched after "ip-name", so the address wins when one line holds both keys.
  takeKey(line, "ip-address", values.server);
  takeKey(line, "database-name", values.database);
  takeKey(line, "tcp-port", values.port);
  if (line.find(kHeadlineKey) != std::string_view::npos)
    values.name = headlineName(line);
}

}  // namespace

std::string sourceValue(std::string_view rest) {
  while (!rest.empty() && rest.front() == ' ')
    rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"')
    rest.remove_prefix(1);
  std::size_t end = rest.find('\n');
  if (end == std::string_view::npos)
    return std::string(rest);
  // The test for end > 0 keeps the index valid when the line feed comes first. With "" as the
  // value, the opening quote is already gone, end is 1 and drops to 0, giving an empty text.
  if (end > 0 && rest[end - 1] == '"')
    --end;
  return std::string(rest.substr(0, end));
}

int writeSourceFile(const char* path, const char* name, const char* database, const char* port,
                    const char* server) {
  const std::string contents = std::string(kHeadlineKey) + text(name) + "\n(: source\n\t:ip-name \"" + text(server) +
                               "\"\n\t:tcp-port " + text(port) + "\n\t:database-name \"" +
                               text(database) + "\"\n)\n";
  return writeFileAtomically(path, contents);
}

int readSourceFile(const char* path) {
  FileHandle file = openForReading(path);
  if (!file) {
    showErrorBox(("error opening datafile '" + text(path) + "'!\n").c_str());
    return -1;
  }
  TextFileReader reader(file.get());
  SourceValues values;
  while (std::optional<std::string> line = reader.readLine(kSourceLineLimit))
    takeLine(lineText(*line), values);
  // The reader was built on this handle and must not be used from here on.
  file.reset();
  // An incomplete file is refused without a message, unlike one that cannot be opened.
  if (!values.complete())
    return -1;
  addCatalogueEntry(values.name->c_str(), values.database->c_str(), values.port->c_str(),
                    values.server->c_str(), path);
  return 0;
}

}  // namespace ferret
