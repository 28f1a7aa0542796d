/*
 * Renders the stored documents as one plain text, a heading with their count and then two lines
 * for each in the order the store lists them, and composes the headline that offers this text
 * after a fruitless search.
 */
#include "server/catalogue_document.h"

namespace ferret {

std::string buildCatalogue(std::string_view name, const DocumentStore& documents) {
  std::string text = "Catalog for database " + std::string(name) + ": " + std::to_string(documents.size()) +
                     (documents.size() == 1 ? " document\n\n" : " documents\n\n");
  for (const Document& document : documents.all()) {
    text += document.id;
    text += "\n    ";
    text += document.headline;
    text += " (";
    text += document.kind.type;
    text += ", " + std::to_string(document.size) + " bytes)\n";
  }
  return text;
}

std::string catalogueHeadline(std::string_view name) {
  return std::string(kNoResultPhrase) + " for database " + std::string(name);
}

}  // namespace ferret
