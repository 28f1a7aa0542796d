/*
 * Builds framed server messages from protocol units and reads back the requests a client sent.
 * Each builder assembles a unit tree, encodes it into a scratch buffer, frames the bytes and
 * releases the tree, so that callers deal in plain strings. The readers go the other way: they
 * skip the transport header, decode the body, copy out the numbers wanted and release the request.
 */
#include "tests/session/wais_messages.h"

#include <cstring>

#include "base/checked_memory.h"
#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/result_records.h"
#include "tests/session/fake_server.h"
#include "transport/transport_header.h"

namespace ferret::testing {
namespace {

constexpr std::size_t kScratchSize = 70000;

// The bytes are copied into memory from checkedAlloc, which is handed to buildAny and not released
// here.
AnyBuffer* anyOf(const std::string& bytes) {
  auto* copy = static_cast<std::uint8_t*>(checkedAlloc(bytes.size()));
  std::memcpy(copy, bytes.data(), bytes.size());
  return buildAny(static_cast<std::uint32_t>(bytes.size()), copy);
}

// The encoder gets the write position and the space left by reference, and returns the position
// after its last byte. The difference from the start is the body's length; a null return gives an
// empty string with no header.
template <typename Encode>
std::string encoded(Encode encode) {
  std::vector<std::uint8_t> scratch(kScratchSize);
  SpaceLeft spaceLeft = static_cast<SpaceLeft>(scratch.size());
  const std::uint8_t* end = encode(scratch.data(), spaceLeft);
  if (end == nullptr)
    return {};
  return framed(std::string(reinterpret_cast<const char*>(scratch.data()),
                            static_cast<std::size_t>(end - scratch.data())));
}

// Takes over info: it is released here along with the response, so a caller must not use it again.
// Both releases wait until the encoding is done, because that reads the whole tree.
std::string responseWith(std::int32_t recordsReturned, SearchResponseInfo* info) {
  SearchResponse* response = buildSearchResponse(0, recordsReturned, recordsReturned, 0, -1, -1, nullptr, info);
  std::string message = encoded([&](std::uint8_t* p, SpaceLeft& s) { return encodeSearchResponse(response, p, s); });
  releaseSearchResponseInfo(info);
  releaseSearchResponse(response);
  return message;
}

DocumentHeader* headerOf(const HeaderValues& entry) {
  char** types = nullptr;
  // Without a type the list pointer stays null, which is how a header with no type list is built.
  if (entry.type != nullptr)
    types = appendToList(types, duplicateString(entry.type));
  return buildDocumentHeader(anyOf(entry.id), -1, entry.score, -1, entry.length, -1, types, nullptr, nullptr,
                             duplicateString(entry.headline.c_str()), nullptr);
}

}  // namespace

std::string initResponseMessage(bool accept, std::int32_t maxRecordSize) {
  InitResponseInfo* info = buildInitResponseInfo(-1, -1, nullptr, nullptr, nullptr, nullptr);
  InitializeResponse* response = buildInitializeResponse(accept ? 1 : 0, OptionFlags{1, 0, 0, 0, 0}, 30000,
                                                         maxRecordSize, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, info);
  std::string message =
      encoded([&](std::uint8_t* p, SpaceLeft& s) { return encodeInitializeResponse(response, p, s); });
  releaseInitResponseInfo(info);
  releaseInitializeResponse(response);
  return message;
}

std::string searchResponseMessage(std::int32_t recordsReturned, const std::vector<HeaderValues>& headers,
                                  const std::vector<std::string>& diagnostics) {
  // The list starts as null and each append returns the pointer to go on with, so an empty vector
  // passes null to the builder.
  DocumentHeader** headerList = nullptr;
  for (const HeaderValues& entry : headers)
    headerList = appendToList(headerList, headerOf(entry));
  DiagnosticRecord** diagnosticList = nullptr;
  for (const std::string& text : diagnostics)
    diagnosticList = appendToList(diagnosticList, buildDiagnosticRecord(0, "02", text.c_str()));
  return responseWith(recordsReturned, buildSearchResponseInfo(nullptr, headerList, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, diagnosticList));
}

std::string documentTextMessage(const std::string& bytes) {
  DocumentText** texts = appendToList<DocumentText>(nullptr, buildDocumentText(anyOf("id"), -1, anyOf(bytes)));
  return responseWith(1, buildSearchResponseInfo(nullptr, nullptr, nullptr, nullptr, texts, nullptr, nullptr,
                                                  nullptr));
}

std::string noTextMessage() {
  // The text is duplicated because responseWith releases the info that holds it, and a literal
  // must not be freed.
  return responseWith(0, buildSearchResponseInfo(duplicateString("nothing"), nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr));
}

std::string patternBytes(std::size_t n, std::size_t offset) {
  std::string bytes(n, '\0');
  // Since 251 is prime, the values repeat only after 251 bytes: 0, 7, 14 and so on, with byte 36
  // being 252 % 251 = 1. With offset 100 the result equals the part of a longer pattern that
  // starts at byte 100, so a misplaced chunk shows up.
  for (std::size_t i = 0; i < n; ++i)
    bytes[i] = static_cast<char>((i + offset) * 7 % 251);
  return bytes;
}

SearchRequest* decodeRequest(const std::string& message) {
  // Checked first because the sizes are unsigned: a shorter message would make the subtraction
  // below wrap to a huge length.
  if (message.size() < kTransportHeaderSize)
    return nullptr;
  const auto* body = reinterpret_cast<const std::uint8_t*>(message.data()) + kTransportHeaderSize;
  SearchRequest* request = nullptr;
  if (decodeSearchRequest(request, body, body + (message.size() - kTransportHeaderSize)) == nullptr)
    return nullptr;
  return request;
}

void releaseDecodedRequest(SearchRequest* request) {
  SearchRequestRelease{}(request);
}

ChunkRange requestedRange(const std::string& message) {
  ChunkRange range{-1, -1};
  SearchRequest* request = decodeRequest(message);
  // The query type must be known before userInformation is cast: it is read as an AnyBuffer for
  // type "1" and as a SearchInfo for type "3".
  if (request == nullptr || request->queryType == nullptr || std::strcmp(request->queryType, "1") != 0) {
    releaseDecodedRequest(request);
    return range;
  }
  DocumentReference** references = documentReferencesFromQuery(static_cast<AnyBuffer*>(request->userInformation));
  // Only the first reference counts; with none, or one that is not a byte range, the result stays
  // {-1, -1}.
  if (references != nullptr && references[0] != nullptr && references[0]->chunkType == kByteRange)
    range = ChunkRange{references[0]->startPosition, references[0]->endPosition};
  releaseDocumentReferences(references);
  releaseDecodedRequest(request);
  return range;
}

int requestReferenceCount(const std::string& message) {
  SearchRequest* request = decodeRequest(message);
  if (request == nullptr || request->userInformation == nullptr || std::strcmp(request->queryType, "3") != 0) {
    releaseDecodedRequest(request);
    return -1;
  }
  // Counted before the release, since the list belongs to the decoded request.
  const int count =
      static_cast<int>(listLength(static_cast<SearchInfo*>(request->userInformation)->references));
  releaseDecodedRequest(request);
  return count;
}

}  // namespace ferret::testing
