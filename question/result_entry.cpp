/*
 * Turns the raw fields of a listed document into an entry that owns all it holds: null texts
 * become empty strings, the headline is rewritten for display, and the id is duplicated.
 */
#include "question/result_entry.h"

#include <algorithm>
#include <string_view>

namespace ferret {
namespace {

std::string text(const char* value) {
  return value == nullptr ? std::string() : std::string(value);
}

DocumentId* copyId(const DocumentId* id) {
  return id == nullptr ? buildAny(0, nullptr) : copyAny(id);
}

}  // namespace

std::string rewriteHeadline(const char* line) {
  std::string result = text(line);
  const std::size_t phrase = result.find(kNoResultPhrase);
  // The phrase has 45 characters, so skipping 38 stays inside the string and leaves "Catalog" and
  // what follows: "x Search produced no result. Here's the Catalog of y" becomes "No Result.
  // Catalog of y".
  if (phrase != std::string::npos)
    return kNoResultPrefix + result.substr(phrase + kNoResultDroppedLength);
  std::replace(result.begin(), result.end(), '\t', ' ');
  return result;
}

ResultEntry::ResultEntry(const char* server_, const char* port_, const char* database_, const char* headline_,
                         const char* type_, const DocumentId* documentId_, std::int32_t size_,
                         std::int16_t isText_)
    : server(text(server_)),
      port(text(port_)),
      database(text(database_)),
      headline(rewriteHeadline(headline_)),
      type(text(type_)),
      documentId(copyId(documentId_)),
      size(size_),
      isText(isText_) {}

// The headline is copied as stored, since a second rewrite would blank the tabs kept in a
// no-result line. The id is duplicated because each entry's destructor releases its own.
ResultEntry::ResultEntry(const ResultEntry& other)
    : server(other.server),
      port(other.port),
      database(other.database),
      headline(other.headline),
      type(other.type),
      documentId(copyId(other.documentId)),
      size(other.size),
      isText(other.isText) {}

ResultEntry::~ResultEntry() {
  releaseAny(documentId);
}

}  // namespace ferret
