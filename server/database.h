#pragma once
// One served database: a directory's documents, their index and catalogue.
//
// Loading walks the directory recursively in path order (so document numbers
// and the catalogue are the same on every start), skips names that begin
// with "." (hidden files and directories such as .git), follows no symbolic
// link to a directory, and takes every regular file of at most
// kMaxDocumentSize bytes. Indexed kinds contribute the words of their first
// kMaxIndexedBytes bytes (HTML without its markup); every document, indexed
// or not, also contributes the words of its relative path, so "logo" finds
// images/logo.gif.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/document_store.h"
#include "server/word_index.h"

namespace ferret {

/// Bytes of a document that go into the index.
inline constexpr std::size_t kMaxIndexedBytes = 64 * 1024 * 1024;
/// A progress line is reported after every this many files.
inline constexpr std::size_t kProgressInterval = 1000;

/// A loaded database.
struct Database {
  std::string name;
  std::filesystem::path directory;
  DocumentStore documents;
  WordIndex index;
  std::string catalogue;  // the text of the catalogue document
};

/// Receives the progress and warning lines of loading.
using LoadReport = std::function<void(const std::string& line)>;

/// Loads directory as database name; nullopt (with error set) when the
/// directory cannot be read.
std::optional<Database> loadDatabase(std::string_view name, const std::filesystem::path& directory,
                                     const LoadReport& report, std::string& error);

/// The database called name (exact comparison), or null.
const Database* findDatabase(const std::vector<Database>& databases, std::string_view name);

/// Size of the document id of database (the catalogue included), or nullopt.
std::optional<std::int32_t> documentSize(const Database& database, std::string_view id);

/// Up to length bytes of document id from byte from (fewer at its end), or
/// nullopt when the document is unknown or cannot be read.
std::optional<std::string> readDocumentRange(const Database& database, std::string_view id, std::int32_t from,
                                             std::int32_t length);

}  // namespace ferret
