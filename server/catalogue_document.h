#pragma once
// The catalogue of a database: a text document, made when the database is
// loaded, that lists every document with its id, type, size and headline.
// A search that matches nothing answers with one header for it, whose
// headline begins with the phrase the client recognises
// ("Search produced no result. Here's the Catalog") and which is retrieved
// like any other document under the reserved id kCatalogueId.
//
// Layout:
//   Catalog for database NAME: N documents
//   (blank line)
//   for each document, in id order:
//     ID
//         HEADLINE (TYPE, SIZE bytes)

#include <string>
#include <string_view>

#include "server/document_store.h"

namespace ferret {

/// Id of the catalogue document (no relative path begins with "/").
inline constexpr std::string_view kCatalogueId = "/catalogue";
/// What the headline of a catalogue header begins with.
inline constexpr std::string_view kNoResultPhrase = "Search produced no result. Here's the Catalog";

/// The catalogue text of database name holding documents.
std::string buildCatalogue(std::string_view name, const DocumentStore& documents);

/// The headline of the catalogue header: the phrase and " for database NAME".
std::string catalogueHeadline(std::string_view name);

}  // namespace ferret
