#include "session/retrieval_operation.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/checked_memory.h"
#include "base/settings.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"
#include "session/document_chunks.h"
#include "session/message_exchange.h"
#include "session/message_framing.h"
#include "session/search_operation.h"
#include "session/session.h"
#include "session/spool_file.h"
#include "session/text_filters.h"

namespace ferret {
namespace {

constexpr std::int32_t kSmallSetUpperBound = 10;
constexpr std::int32_t kLargeSetLowerBound = 16;
constexpr std::int32_t kMediumSetPresentNumber = 15;
constexpr std::int16_t kReplaceIndicator = 1;
constexpr const char* kRetrievalResultSetName = "FOO";
constexpr const char* kElementSetNames[] = {" ", "Document Text", nullptr};
constexpr std::uint8_t kRetrievalReferenceId = '3';

const char* typeOrText(const char* type) {
  return type != nullptr ? type : kTextDocumentType;
}

void reportSpoolFailure(const Session& session, const char* what, const std::string& reason) {
  reportSessionError(session, std::string(what) + "\n" + spoolPath + ":\n" + reason);
}

// Decodes the chunk's answer and appends its text; -1 when it brought none
// (an empty text counts as none: asking for the next range would only go on
// asking a server that has nothing more to give) or when it cannot be written.
int storeChunk(Session& session, SpoolFile& file, const char* type) {
  const OwnedSearchResponse response(receivedSearchResponse(session));
  const DocumentText* text = response != nullptr && response->userInformation != nullptr &&
                                     response->userInformation->texts != nullptr
                                 ? response->userInformation->texts[0]
                                 : nullptr;
  if (text == nullptr || text->documentText == nullptr || text->documentText->size == 0) {
    reportSessionError(session, kNoTextReturnedMessage);
    return -1;
  }
  if (!writeDocumentText(text, file, type)) {
    reportSpoolFailure(session, kSpoolWriteFailedMessage, file.error());
    return -1;
  }
  return 0;
}

}  // namespace

std::string documentSizeRefusal(std::int32_t size) {
  return "The document's size (" + std::to_string(size) +
         " bytes) cannot be right.\nNothing was fetched.";
}

std::uint8_t* encodeRetrievalMessage(std::uint8_t* position, SpaceLeft& spaceLeft, const DocumentId* id,
                                     std::int32_t from, std::int32_t to, const char* type, const char* database) {
  DocumentReference* reference =
      buildDocumentReference(copyAny(id), duplicateString(typeOrText(type)), kByteRange, from, to);
  DocumentReference* references[] = {reference, nullptr};
  AnyBuffer* query = buildRetrievalQuery(references);
  releaseDocumentReference(reference);
  std::uint8_t referenceByte = kRetrievalReferenceId;
  const AnyBuffer referenceId{1, &referenceByte};
  const char* databases[] = {database, nullptr};
  // The request owns the query from here on: a retrieval's trailer is its query.
  const OwnedSearchRequest request(buildSearchRequest(kSmallSetUpperBound, kLargeSetLowerBound,
                                                      kMediumSetPresentNumber, kReplaceIndicator,
                                                      kRetrievalResultSetName, databases, kRetrievalQueryType,
                                                      kElementSetNames, &referenceId, query));
  return encodeSearchRequest(request.get(), position, spaceLeft);
}

bool writeDocumentText(const DocumentText* text, SpoolFile& file, const char* type) {
  if (text == nullptr || text->documentText == nullptr || text->documentText->bytes == nullptr)
    return true;
  const AnyBuffer& bytes = *text->documentText;
  return file.writeChunk(bytes.bytes, bytes.size, std::strcmp(typeOrText(type), kTextDocumentType) == 0);
}

int retrieveDocument(Session& session, const char* type, const DocumentId* id, std::int32_t size,
                     const char* headline, std::int16_t textFlag) {
  if (!sensibleDocumentSize(size)) {
    reportSessionError(session, documentSizeRefusal(size));
    return -1;
  }
  SpoolFile file(spoolPath);
  if (!file.valid()) {
    reportSpoolFailure(session, kSpoolCreateFailedMessage, file.error());
    return -1;
  }
  if (textFlag)
    file.hold(std::string("Headline: ") + (headline != nullptr ? headline : "") + "\n");
  session.progressActive = 1;
  // Between the pieces of a slow transfer the display keeps looking for the
  // user's abort, so that a click stops the wait at once.
  StopCheck outer = session.stopRequested;
  const StopCheck saved = std::exchange(session.stopRequested, [&session, outer] {
    if (outer && outer())
      return true;
    return session.progressActive != 0 && session.progressDisplay != nullptr && session.progressDisplay->pollAbort();
  });
  const std::int32_t chunks = chunkCount(size);
  int result = 0;
  for (std::int32_t k = 0; k < chunks; ++k) {
    const ChunkRange range = chunkRange(k, size);
    SpaceLeft spaceLeft = kRequestBodyCapacity;
    if (encodeRetrievalMessage(requestBody(session), spaceLeft, id, range.from, range.to, type,
                               session.sessionTarget.database) == nullptr) {
      reportSessionError(session, kRequestTooLongMessage);
      result = -1;
      break;
    }
    session.pendingRequestLength = kRequestBodyCapacity - spaceLeft;
    result = exchangeMessage(session, chunks);
    if (result == -1)
      break;
    result = storeChunk(session, file, type);
    if (result == -1)
      break;
  }
  session.stopRequested = saved;
  if (session.progressActive)
    showProgress(session, -1);
  // A write that failed is told once; the end is the first to tell one
  // (a file system may report a failed write only when the file is closed).
  if (!file.finish() && result == 0) {
    reportSpoolFailure(session, kSpoolWriteFailedMessage, file.error());
    result = -1;
  }
  return result;
}

}  // namespace ferret
