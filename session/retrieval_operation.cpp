#include "session/retrieval_operation.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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

std::FILE* createSpoolFile(const Session& session, std::int16_t textFlag, const char* headline) {
  std::FILE* file = std::fopen(spoolPath, textFlag ? "w" : "wb");
  if (file == nullptr) {
    const std::string message = std::string("Cannot create the spool file\n") + spoolPath + ":\n" +
                                std::strerror(errno);
    reportSessionError(session, message);
    return nullptr;
  }
  if (textFlag)
    std::fprintf(file, "Headline: %s\n", headline != nullptr ? headline : "");
  return file;
}

// Decodes the chunk's answer and appends its text; -1 when it brought none
// (an empty text counts as none: asking for the next range would only go on
// asking a server that has nothing more to give).
int storeChunk(Session& session, std::FILE* file, const char* type) {
  const OwnedSearchResponse response(receivedSearchResponse(session));
  const DocumentText* text = response != nullptr && response->userInformation != nullptr &&
                                     response->userInformation->texts != nullptr
                                 ? response->userInformation->texts[0]
                                 : nullptr;
  if (text == nullptr || text->documentText == nullptr || text->documentText->size == 0) {
    reportSessionError(session, kNoTextReturnedMessage);
    return -1;
  }
  writeDocumentText(text, file, type);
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

void writeDocumentText(const DocumentText* text, std::FILE* file, const char* type) {
  if (text == nullptr || text->documentText == nullptr || text->documentText->bytes == nullptr)
    return;
  const AnyBuffer& bytes = *text->documentText;
  if (std::strcmp(typeOrText(type), kTextDocumentType) != 0) {
    std::fwrite(bytes.bytes, 1, bytes.size, file);
    return;
  }
  std::vector<char> filtered(bytes.size);
  std::fwrite(filtered.data(), 1, filterDocumentText(bytes.bytes, bytes.size, filtered.data()), file);
}

int retrieveDocument(Session& session, const char* type, const DocumentId* id, std::int32_t size,
                     const char* headline, std::int16_t textFlag) {
  if (!sensibleDocumentSize(size)) {
    reportSessionError(session, documentSizeRefusal(size));
    return -1;
  }
  std::FILE* file = createSpoolFile(session, textFlag, headline);
  if (file == nullptr)
    return -1;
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
  std::fclose(file);
  return result;
}

}  // namespace ferret
