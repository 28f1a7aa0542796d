#pragma once
// One listed document: where it came from, how it is shown and how to fetch it.

#include <cstdint>
#include <string>

#include "protocol/any_buffer.h"
#include "protocol/wais_info_records.h"

namespace ferret {

/// The phrase of a server's "no result" catalogue headline.
inline constexpr const char* kNoResultPhrase = "Search produced no result. Here's the Catalog";
/// What replaces the phrase's first kNoResultDroppedLength characters (and
/// everything in front of them).
inline constexpr const char* kNoResultPrefix = "No Result. ";
inline constexpr std::size_t kNoResultDroppedLength = 38;

/// The display line stored for line: "No Result. " and the rest of the phrase
/// onwards when line holds kNoResultPhrase (tabs kept); otherwise line with
/// every tab replaced by a blank.
std::string rewriteHeadline(const char* line);

/// One document of a result list or of the relevant documents. Owns copies of
/// everything it is given; documentId is never null (an absent id is empty).
class ResultEntry {
 public:
  ResultEntry(const char* server, const char* port, const char* database, const char* headline,
              const char* type, const DocumentId* documentId, std::int32_t size, std::int16_t isText);
  ResultEntry(const ResultEntry& other);
  ResultEntry& operator=(const ResultEntry&) = delete;
  virtual ~ResultEntry();

  std::string server;
  std::string port;
  std::string database;
  std::string headline;  // the display line; also the key that list lines match
  std::string type;
  DocumentId* documentId;
  std::int32_t size;
  std::int16_t isText;
};

}  // namespace ferret
