/*
 * Turns a search response into result entries: diagnostics first, then document headers, each
 * appended to the caller's collection. The type chosen for a document also decides its text flag,
 * which the caller supplies as a function. The formatted line becomes the entry's headline, the
 * key by which findEntry later finds it again.
 */
#include "question/response_entries.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "protocol/basic_encoding.h"
#include "protocol/result_records.h"
#include "session/text_filters.h"
#include "sources/type_table.h"

namespace ferret {
namespace {

const char* firstType(const DocumentHeader& header) {
  // Falls back to the text type both when there is no list and when its first element is null.
  return header.types != nullptr && header.types[0] != nullptr ? header.types[0] : kTextDocumentType;
}

std::unique_ptr<ResultEntry> diagnosticEntry(const char* text) {
  return std::make_unique<ResultEntry>(kDiagnosticServer, kDiagnosticPlaceholder, kDiagnosticPlaceholder, text,
                                       kDiagnosticPlaceholder, nullptr, 0, 0);
}

}  // namespace

std::int16_t typeTableTextFlag(const char* type) {
  return typeTextFlag(findTypeIndex(type));
}

std::string resultLine(std::int32_t score, const char* headline) {
  // cleanHeadline works in place: give it a copy of its own.
  std::vector<char> copy;
  if (headline != nullptr)
    copy.assign(headline, headline + std::char_traits<char>::length(headline));
  // For a null headline this terminator is the whole copy, so cleanHeadline still gets a valid,
  // empty string.
  copy.push_back('\0');
  char line[kResultLineLimit + 1];
  // Four is a minimum width: score 7 gives three blanks and the digit, while 12345 takes five
  // places. Text beyond the buffer is cut.
  std::snprintf(line, sizeof line, "%4ld %s", static_cast<long>(score), cleanHeadline(copy.data()));
  return line;
}

bool isDiagnosticEntry(const ResultEntry& entry) {
  return entry.server == kDiagnosticServer;
}

std::size_t appendResponseEntries(TEntryCollection& entries, const SearchResponse& response, const char* server,
                                  const char* port, const char* database, const TextFlagOf& textFlagOf) {
  const SearchResponseInfo* info = response.userInformation;
  if (info == nullptr)
    return 0;
  // The collection may already hold entries, so only the growth is returned.
  const std::size_t before = entries.count();
  forEachInList(info->diagnostics, [&](const DiagnosticRecord* diagnostic) {
    if (diagnostic->text != nullptr)
      entries.append(diagnosticEntry(diagnostic->text));
  });
  forEachInList(info->headers, [&](const DocumentHeader* header) {
    const char* type = firstType(*header);
    const std::string line = resultLine(header->score, header->headline);
    entries.append(std::make_unique<ResultEntry>(server, port, database, line.c_str(), type, header->documentId,
                                                 header->documentLength, textFlagOf(type)));
  });
  return entries.count() - before;
}

}  // namespace ferret
