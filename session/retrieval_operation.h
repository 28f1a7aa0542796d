#pragma once
// Fetching one document into the spool file, in byte ranges of at most 27000
// bytes (document_chunks.h): one SearchRequest of query type "1" per range,
// whose query names the document, its type and the range (chunk type 1).
//
// Request values: small set upper bound 10, large set lower bound 16, medium
// set present number 15, replace indicator 1, result set name "FOO", the
// target database alone, element set names " " and "Document Text",
// reference id the single byte '3'.
//
// The spool file (spoolPath) is rewritten from its first byte (spool_file.h). A text
// document (text flag set) starts with the line "Headline: <headline>\n". The
// answer's first DocumentText is appended per chunk: for the type "TEXT"
// through the TEXT filter (text_filters.h), for any other type byte for byte.
// On Linux, text and binary files are written alike.

#include <cstdint>
#include <string>

#include "protocol/basic_encoding.h"
#include "protocol/result_records.h"
#include "protocol/wais_info_records.h"
#include "session/session.h"
#include "session/spool_file.h"

namespace ferret {

inline constexpr const char* kRequestTooLongMessage = "Request too long";
inline constexpr const char* kNoTextReturnedMessage = "No text was returned";
/// The first lines of the messages of a spool file that cannot be created or
/// written; its path and the system's reason follow on lines of their own.
inline constexpr const char* kSpoolCreateFailedMessage = "Cannot create the spool file";
inline constexpr const char* kSpoolWriteFailedMessage = "Cannot write the spool file";

/// The largest document size that is fetched: 256 MiB, far above any text or
/// file a WAIS server serves, and far below the 2 GiB a corrupt entry may
/// claim (which would take 80,000 requests).
inline constexpr std::int32_t kLargestDocumentSize = 256 * 1024 * 1024;

/// True for a size from 0 to kLargestDocumentSize.
constexpr bool sensibleDocumentSize(std::int32_t size) {
  return size >= 0 && size <= kLargestDocumentSize;
}

/// The message that refuses a document of size bytes.
std::string documentSizeRefusal(std::int32_t size);

/// Fetches the document named by id (type null: "TEXT") of size bytes into the
/// spool file, driving the session's progress display. A size that is
/// negative or above kLargestDocumentSize is refused (documentSizeRefusal)
/// before anything is asked. Retrieval stops at the first range that fails or
/// brings no text; no range past size is ever asked for. The caller must have opened the
/// connection. 0 when the last chunk handled was fetched and written; -1 when
/// the spool file cannot be created or written (reported with its path and the system's
/// reason), a request did not fit ("Request too long"), the last chunk
/// brought no text ("No text was returned"), the exchange failed, or the user
/// aborted.
int retrieveDocument(Session& session, const char* type, const DocumentId* id, std::int32_t size,
                     const char* headline, std::int16_t textFlag);

/// Builds and encodes the retrieval request of the range [from, to) at position.
std::uint8_t* encodeRetrievalMessage(std::uint8_t* position, SpaceLeft& spaceLeft, const DocumentId* id,
                                     std::int32_t from, std::int32_t to, const char* type, const char* database);

/// Appends a received document text to file in one write: filtered when type
/// is exactly "TEXT" (null counts as "TEXT"), unchanged otherwise. False when
/// the write failed (file.error() tells why).
bool writeDocumentText(const DocumentText* text, SpoolFile& file, const char* type);

}  // namespace ferret
