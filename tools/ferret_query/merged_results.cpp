/*
 * Keeps search results in display order while they arrive source by source. merge turns a response
 * into entries, sets the diagnostics aside for the caller and passes the rest to add, which files
 * each at the position the line collection returns.
 */
#include "tools/ferret_query/merged_results.h"

#include <vector>

namespace ferret {

std::string printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      c = '?';
  return shown;
}

// ordered_ holds plain pointers to results that arrival_ owns; they stay valid when arrival_
// grows, since only the unique_ptrs move. lines_ and ordered_ must receive the same insertions, or
// index would no longer fit.
void MergedResults::add(std::unique_ptr<QueryResult> result) {
  const std::size_t index = lines_.insert(result->entry.headline);
  ordered_.insert(ordered_.begin() + static_cast<std::ptrdiff_t>(index), result.get());
  arrival_.push_back(std::move(result));
}

std::vector<std::string> MergedResults::merge(const SearchResponse& response, const std::string& sourceName,
                                              const char* server, const char* port, const char* database,
                                              const TextFlagOf& textFlagOf) {
  std::vector<std::string> diagnostics;
  TEntryCollection entries;
  appendResponseEntries(entries, response, server, port, database, textFlagOf);
  for (std::size_t i = 0; i < entries.count(); ++i) {
    const ResultEntry& entry = entries.at(i);
    if (isDiagnosticEntry(entry))
      diagnostics.push_back(entry.headline);
    else
      add(std::unique_ptr<QueryResult>(new QueryResult{entry, sourceName}));
  }
  return diagnostics;
}

}  // namespace ferret
