/*
 * Answers a retrieval from the first document reference of the query. The id is resolved to the
 * catalogue or to an indexed document, the requested range is clamped to its size, and the room
 * for text is measured by encoding an empty text first. Only then are the bytes read, so no more
 * is read than can be sent. Failures on the way become diagnostics through refuse, and the request
 * summary is filled along the way.
 */
#include "server/answer/retrieval_responder.h"

#include <algorithm>
#include <string>

#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "server/index/catalogue_document.h"
#include "server/index/document_store.h"

namespace ferret {
namespace {

/// The bytes [from, to) of a document, already clamped.
struct ByteRange {
  std::int32_t from;
  std::int32_t to;
};

// With size 100, a range of 120 to 150 becomes 100 to 100 (empty), -5 to 500 becomes 0 to 100, and
// 40 to 20 becomes 40 to 40. The end is clamped against the clamped start, so to is never below
// from and the length is never negative.
ByteRange clampedRange(const DocumentReference& reference, std::int32_t size) {
  if (reference.chunkType == kWholeDocument)
    return {0, size};
  const std::int32_t from = std::clamp(reference.startPosition, std::int32_t{0}, size);
  const std::int32_t to = std::clamp(reference.endPosition, from, size);
  return {from, to};
}

std::optional<ResponseBody> encodeText(const std::string& id, const std::string& text, const AnyBuffer* referenceId,
                                       std::int32_t limit) {
  // The views, the record, the list and info all live on this stack frame and point at each other
  // and at the caller's strings, so encoding has to finish before this function returns.
  AnyBuffer idView = anyView(id);
  AnyBuffer textView = anyView(text);
  DocumentText record{&idView, kAbsentNumber, &textView};
  // The list of texts ends with a null pointer.
  DocumentText* texts[] = {&record, nullptr};
  SearchResponseInfo info = emptyResponseInfo();
  info.texts = texts;
  return encodeSearchResponseWithin(searchResponseView(1, 1, 1, referenceId, &info), limit);
}

/// The largest text length that fits with the overhead of an empty text.
std::int32_t roomForText(const std::string& id, const AnyBuffer* referenceId, std::int32_t limit) {
  // Encoding a real empty text measures the id, the reference id and all fixed fields without
  // repeating the codec's arithmetic here.
  const auto empty = encodeText(id, std::string(), referenceId, limit);
  if (!empty)
    return -1;
  // With a limit of 1000 and an empty response of 60 bytes, 1000 - 60 - 8 leaves 932. A result of
  // 0 still allows an empty text, whereas -1 means that not even that fits.
  return std::max<std::int32_t>(0, limit - static_cast<std::int32_t>(empty->size()) - kTextSizingSlack);
}

// The same text goes into the summary and to the client. The result can still be nullopt when the
// diagnostic itself exceeds limit.
std::optional<ResponseBody> refuse(RequestSummary& summary, const char* code, const std::string& text,
                                   const AnyBuffer* referenceId, std::int32_t limit) {
  summary.diagnostic = text;
  return diagnosticResponse(code, text, referenceId, limit);
}

/// Up to length bytes of document id from byte from, clamped to its end:
/// the catalogue's text, or the file's bytes when it still is as indexed.
std::optional<std::string> readRange(const SearchableDatabase& database,
                                     const SearchableDatabase::OpenDocument* document, std::int32_t from,
                                     std::int32_t length) {
  if (document == nullptr) {
    const std::string& catalogue = database.catalogue();
    // substr throws when its start lies past the end, so the start is capped; a start equal to the
    // size gives an empty string.
    const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(from), catalogue.size());
    return catalogue.substr(start, static_cast<std::size_t>(length));
  }
  return readDocumentBytes(document->file, document->record, static_cast<std::uint64_t>(from),
                           static_cast<std::size_t>(length));
}

std::optional<ResponseBody> answerReference(SearchableDatabase& database, const DocumentReference& reference,
                                            const AnyBuffer* referenceId, std::int32_t limit,
                                            RequestSummary& summary) {
  const DocumentId* idBuffer = reference.documentId;
  // The id is copied by its counted size, not up to a NUL. A missing id becomes the empty string
  // and goes through the same lookup.
  const std::string id = idBuffer != nullptr && idBuffer->bytes != nullptr
                             ? std::string(reinterpret_cast<const char*>(idBuffer->bytes), idBuffer->size)
                             : std::string();
  summary.words = id;
  const SearchableDatabase::OpenDocument* document = nullptr;
  std::optional<std::int32_t> size;
  std::string error;
  // The reserved id is tested before the database is asked, and document stays null for it, which
  // is how readRange knows to take the catalogue's text.
  if (id == kCatalogueId) {
    size = static_cast<std::int32_t>(std::min<std::size_t>(database.catalogue().size(), kMaxDocumentSize));
  } else if ((document = database.openDocument(id, error))) {
    size = document->record.size();
  } else if (!error.empty()) {
    summary.detail = error;
    return refuse(summary, kUnreadableDocumentCode, "Cannot read document: " + id, referenceId, limit);
  }
  if (!size)
    return refuse(summary, kUnknownDocumentCode, "Unknown document: " + id, referenceId, limit);
  // Tested after the lookup, so an unknown document is reported as such whatever its chunk type.
  if (reference.chunkType != kWholeDocument && reference.chunkType != kByteRange)
    return refuse(summary, kUnsupportedRequestCode, "Unsupported chunk type: " + std::to_string(reference.chunkType),
                  referenceId, limit);
  const ByteRange range = clampedRange(reference, *size);
  const std::int32_t room = roomForText(id, referenceId, limit);
  if (room < 0)
    return refuse(summary, kUnsupportedRequestCode, "Document id too long", referenceId, limit);
  const std::int32_t length = std::min(range.to - range.from, room);
  auto text = readRange(database, document, range.from, length);
  if (!text)
    return refuse(summary, kUnreadableDocumentCode, "Cannot read document: " + id, referenceId, limit);
  std::string bytes = std::move(*text);
  auto body = encodeText(id, bytes, referenceId, limit);
  // The slack covers every length that can grow; shorten further all the same
  // rather than send nothing.
  while (!body && !bytes.empty()) {
    // The comparison keeps the unsigned subtraction from wrapping: 20 bytes shrink to 12, then 4,
    // then 0. At 0 the loop ends even if the body still does not fit.
    bytes.resize(bytes.size() > kTextSizingSlack ? bytes.size() - kTextSizingSlack : 0);
    body = encodeText(id, bytes, referenceId, limit);
  }
  // Reports the bytes actually encoded, after any cut, with the end exclusive.
  summary.detail = "bytes " + std::to_string(range.from) + "-" + std::to_string(range.from + bytes.size());
  summary.documents = body ? 1 : 0;
  return body;
}

}  // namespace

std::optional<ResponseBody> answerRetrieval(SearchableDatabase& database, const AnyBuffer* query,
                                            const AnyBuffer* referenceId, std::int32_t limit,
                                            RequestSummary& summary) {
  // Must outlive the call to answerReference, which works on a reference into this list.
  const OwnedDocumentReferences references(query != nullptr ? documentReferencesFromQuery(query) : nullptr);
  if (!references || references.get()[0] == nullptr) {
    summary.kind = RequestKind::kMalformed;
    summary.detail = "retrieval query names no document";
    return diagnosticResponse(kMalformedRequestCode, "Malformed request: the query names no document", referenceId,
                              limit);
  }
  return answerReference(database, *references.get()[0], referenceId, limit, summary);
}

}  // namespace ferret
