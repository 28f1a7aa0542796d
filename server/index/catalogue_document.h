#pragma once
// The catalogue of a database: a text document that lists every document
// with its id, type, size and headline. A search that matches nothing
// answers with one header for it, whose headline begins with the phrase the
// client recognises ("Search produced no result. Here's the Catalog") and
// which is retrieved like any other document under the reserved id
// kCatalogueId. An update stores it with the index (kCatalogueKey), so a
// restart need not read every document again.
//
// Layout:
//   Catalog for database NAME: N documents
//   (blank line)
//   for each document, in id order (sortKey):
//     ID
//         HEADLINE (TYPE, SIZE bytes)

#include <xapian.h>

#include <string>
#include <string_view>
#include <vector>

#include "server/index/document_record.h"

namespace ferret {

/// Id of the catalogue document (no relative path begins with "/").
inline constexpr std::string_view kCatalogueId = "/catalogue";
/// What the headline of a catalogue header begins with.
inline constexpr std::string_view kNoResultPhrase = "Search produced no result. Here's the Catalog";
/// The metadata key the catalogue text is stored under.
inline constexpr const char* kCatalogueKey = "ferret:catalogue";

/// The catalogue text of database name holding documents (already in id order).
std::string buildCatalogue(std::string_view name, const std::vector<DocumentRecord>& documents);

/// The records of every document of index, in id order (those whose data is
/// not a record are left out). Throws what Xapian throws.
std::vector<DocumentRecord> recordsInIdOrder(const Xapian::Database& index);

/// The headline of the catalogue header: the phrase and " for database NAME".
std::string catalogueHeadline(std::string_view name);

}  // namespace ferret
