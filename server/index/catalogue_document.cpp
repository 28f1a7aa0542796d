/*
 * Produces the catalogue text and its headline from document records. recordsInIdOrder() gathers
 * the records from an index in the order buildCatalogue() expects, as that function writes them as
 * given without sorting.
 */
#include "server/index/catalogue_document.h"

#include <algorithm>
#include <utility>

#include "server/index/visible_name.h"

namespace ferret {

std::string buildCatalogue(std::string_view name, const std::vector<DocumentRecord>& documents) {
  std::string text = "Catalog for database " + std::string(name) + ": " + std::to_string(documents.size()) +
                     (documents.size() == 1 ? " document\n\n" : " documents\n\n");
  for (const DocumentRecord& document : documents) {
    text += visibleName(document.id);
    text += "\n    ";
    text += document.headline;
    text += " (";
    text += document.type;
    text += ", " + std::to_string(document.stamp.size) + " bytes)\n";
  }
  return text;
}

std::vector<DocumentRecord> recordsInIdOrder(const Xapian::Database& index) {
  std::vector<std::pair<std::string, Xapian::docid>> keys;
  keys.reserve(index.get_doccount());
  // The value stream runs in docid order, so the keys are collected and sorted before any record
  // is fetched. A document with no value in this slot does not appear in it.
  for (auto it = index.valuestream_begin(kSortKeySlot); it != index.valuestream_end(kSortKeySlot); ++it)
    keys.emplace_back(*it, it.get_docid());
  std::sort(keys.begin(), keys.end());
  std::vector<DocumentRecord> records;
  records.reserve(keys.size());
  // Reading the documents by sorted key puts the records in their final order at once.
  for (const auto& [key, docid] : keys)
    if (auto record = decodeRecord(index.get_document(docid).get_data()))
      records.push_back(std::move(*record));
  return records;
}

std::string catalogueHeadline(std::string_view name) {
  return std::string(kNoResultPhrase) + " for database " + std::string(name);
}

}  // namespace ferret
