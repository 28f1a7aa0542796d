#pragma once
// The documents of several searches merged into one list, ordered by score
// the way the question window orders its Results list: larger scores first,
// and among equal scores the document added last first (so a later source's
// documents stand above an earlier one's with the same score).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/search_units.h"
#include "question/response_entries.h"
#include "question/result_collections.h"
#include "question/result_entry.h"

namespace ferret {

/// One listed document and the name of the source that listed it.
struct QueryResult {
  ResultEntry entry;
  std::string sourceName;
};

/// The merged result list of one run.
class MergedResults {
 public:
  /// Adds every document header of response, in the server's order, as coming
  /// from server, port and database and listed under sourceName. Returns the
  /// texts of the response's diagnostics.
  std::vector<std::string> merge(const SearchResponse& response, const std::string& sourceName, const char* server,
                                 const char* port, const char* database, const TextFlagOf& textFlagOf);

  /// The documents by score; index 0 is the first shown.
  const std::vector<const QueryResult*>& ordered() const { return ordered_; }

 private:
  void add(std::unique_ptr<QueryResult> result);

  std::vector<std::unique_ptr<QueryResult>> arrival_;
  TResultLineCollection lines_;
  std::vector<const QueryResult*> ordered_;
};

/// text with every byte outside 0x20-0x7E shown as '?', fit for a terminal.
std::string printable(const std::string& text);

}  // namespace ferret
