#pragma once
// The documents of one database: what a search lists and a retrieval reads.
//
// A document's id is its path relative to the database directory, with "/"
// between the parts (for example "animals/otters.txt"). The id is what goes
// on the wire as the DocumentId; a client sends it back unchanged, and the
// server only ever looks it up in this table, never opens a path made from
// it. Relative paths never begin with "/", so ids that do are free for the
// server's own documents (the catalogue).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/type_by_extension.h"
#include "server/word_index.h"

namespace ferret {

/// Largest file served: sizes travel as signed 32-bit numbers.
inline constexpr std::uintmax_t kMaxDocumentSize = INT32_MAX;

/// One file of a database.
struct Document {
  std::string id;               // relative path, "/" separated
  std::filesystem::path path;   // where it is read from
  std::int32_t size;            // bytes, as found when the database was loaded
  DocumentKind kind;
  std::string headline;
};

/// The documents of a database in load order, numbered like the index.
class DocumentStore {
 public:
  DocumentNumber add(Document document);
  std::optional<DocumentNumber> find(std::string_view id) const;
  const Document& at(DocumentNumber number) const { return documents_[number]; }
  std::size_t size() const { return documents_.size(); }
  const std::vector<Document>& all() const { return documents_; }

 private:
  std::vector<Document> documents_;
  std::unordered_map<std::string, DocumentNumber> byId_;
};

/// Up to length bytes of the file at path from byte offset from; fewer when
/// the file is shorter; nullopt when it cannot be read.
std::optional<std::string> readFileRange(const std::filesystem::path& path, std::uint64_t from, std::size_t length);

}  // namespace ferret
