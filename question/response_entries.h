#pragma once
// The entries one search response contributes to a result list, for the
// question window and for ferret-query alike.
//
// In response order: first one entry per diagnostic that has a text (server
// kDiagnosticServer, port, database and type kDiagnosticPlaceholder, the text
// as headline, an empty id, size 0, not text), then one entry per document
// header (the source's server, port and database, the line "%4ld %s" of its
// score and cleaned headline cut to kResultLineLimit characters, the first
// type of its list or "TEXT", its id and length, the type's text flag).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "protocol/search_units.h"
#include "question/result_collections.h"

namespace ferret {

/// The server text of an entry that carries a server's diagnostic.
inline constexpr const char* kDiagnosticServer = "server.down";
/// Port, database and type of a diagnostic entry.
inline constexpr const char* kDiagnosticPlaceholder = "foo";
/// Longest result line: score, blank and headline.
inline constexpr std::size_t kResultLineLimit = 155;

/// The text flag of a document type.
using TextFlagOf = std::function<std::int16_t(const char* type)>;

/// The text flag the type table gives type.
std::int16_t typeTableTextFlag(const char* type);

/// The display line of a document: "%4ld %s" of score and the cleaned
/// headline (null: empty), cut to kResultLineLimit characters.
std::string resultLine(std::int32_t score, const char* headline);

/// True for an entry made from a server's diagnostic.
bool isDiagnosticEntry(const ResultEntry& entry);

/// Appends the entries of response (see the top) to entries; returns how many.
std::size_t appendResponseEntries(TEntryCollection& entries, const SearchResponse& response, const char* server,
                                  const char* port, const char* database, const TextFlagOf& textFlagOf);

}  // namespace ferret
