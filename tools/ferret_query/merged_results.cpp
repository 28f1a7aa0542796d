#include "tools/ferret_query/merged_results.h"

#include <cstdio>
#include <vector>

#include "session/text_filters.h"

namespace ferret {

std::string resultLine(std::int32_t score, const char* headline) {
  std::vector<char> copy;
  if (headline != nullptr)
    copy.assign(headline, headline + std::char_traits<char>::length(headline));
  copy.push_back('\0');
  const std::string cleaned = cleanHeadline(copy.data());
  char number[16];
  std::snprintf(number, sizeof number, "%4ld ", static_cast<long>(score));
  return number + cleaned;
}

std::string printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      c = '?';
  return shown;
}

void MergedResults::add(std::unique_ptr<QueryResult> result) {
  const std::size_t index = lines_.insert(result->entry.headline);
  ordered_.insert(ordered_.begin() + static_cast<std::ptrdiff_t>(index), result.get());
  arrival_.push_back(std::move(result));
}

std::vector<std::string> MergedResults::merge(const SearchResponse& response, const std::string& sourceName,
                                              const char* server, const char* port, const char* database,
                                              const TextFlagOf& textFlagOf) {
  std::vector<std::string> diagnostics;
  const SearchResponseInfo* info = response.userInformation;
  if (info == nullptr)
    return diagnostics;
  forEachInList(info->diagnostics, [&](const DiagnosticRecord* d) {
    if (d->text != nullptr)
      diagnostics.emplace_back(d->text);
  });
  forEachInList(info->headers, [&](const DocumentHeader* h) {
    const char* type = (h->types != nullptr && h->types[0] != nullptr) ? h->types[0] : kTextDocumentType;
    const std::string line = resultLine(h->score, h->headline);
    add(std::unique_ptr<QueryResult>(new QueryResult{
        ResultEntry(server, port, database, line.c_str(), type, h->documentId, h->documentLength,
                    textFlagOf(type)),
        sourceName}));
  });
  return diagnostics;
}

}  // namespace ferret
