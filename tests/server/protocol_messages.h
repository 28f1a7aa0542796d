/*
 * Turns plain test arguments into encoded request bodies, and response bodies back into codec
 * records. The request builders share one path: build the codec's record, encode it through
 * encodeRequest, then release the record, so the returned bytes depend on nothing else. The
 * decoders hand the record over in an owning type. A failure to encode or decode is noted as a
 * test failure and not thrown, so callers still receive an empty value and have to check it.
 */
#pragma once
// Requests as the client encodes them and decoded responses, built with the
// codec, for the server's tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"
#include "transport/transport_capacity.h"

namespace ferret::testing {

using Bytes = std::vector<std::uint8_t>;

/// Room for a request: the client's request buffer less its header.
inline constexpr SpaceLeft kRequestRoom = kRequestBodyCapacity;

// The buffer starts at the full room and is then cut to what the encoder wrote, measured from the
// end pointer it returns. A null end means that encoding failed and leaves no bytes.
template <typename Record, typename Encoder>
Bytes encodeRequest(const Record* record, Encoder encoder) {
  Bytes bytes(kRequestRoom);
  SpaceLeft space = kRequestRoom;
  const std::uint8_t* end = encoder(record, bytes.data(), space);
  EXPECT_NE(end, nullptr);
  bytes.resize(end == nullptr ? 0 : static_cast<std::size_t>(end - bytes.data()));
  return bytes;
}

inline Bytes initializeRequestBytes(std::int32_t preferred = 30000, std::int32_t maximum = 30000) {
  const OptionFlags options{1, 0, 0, 0, 0};
  InitializeRequest* request = buildInitializeRequest(options, preferred, maximum, "Ferret Client Beta Version .03",
                                                      "QMK", "Quillmark Z39.50", "2.0A", nullptr, nullptr);
  Bytes bytes = encodeRequest(request, encodeInitializeRequest);
  releaseInitializeRequest(request);
  return bytes;
}

// Nothing here releases the returned id separately: it is handed to a document reference and
// released with it.
inline DocumentId* idOf(const std::string& id) { return stringToAny(id.c_str()); }

inline Bytes searchRequestBytes(const std::string& database, const std::string& words,
                                const std::vector<std::string>& relevant = {}, std::int32_t maximum = 40) {
  // The list starts as null and is assigned from each append, since growing it may move it.
  // Without relevant documents it stays null.
  DocumentReference** references = nullptr;
  for (const std::string& id : relevant)
    references = appendToList(references, buildDocumentReference(idOf(id), duplicateString("TEXT"), kWholeDocument, 0, 0));
  SearchInfo* info = buildSearchInfo(duplicateString(words.c_str()), references, 1, nullptr, nullptr, maximum);
  // The request takes a null-terminated list of names. The pointer reaches into database, which
  // outlives the encoding.
  const char* names[] = {database.c_str(), nullptr};
  SearchRequest* request = buildSearchRequest(30, 5000, 30, 1, "", names, "3", nullptr, nullptr, info);
  Bytes bytes = encodeRequest(request, encodeSearchRequest);
  // The request does not release the search info given to it, so the two are released separately,
  // after encoding.
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  return bytes;
}

inline Bytes retrievalRequestBytes(const std::string& database, const std::string& id, std::int32_t from,
                                   std::int32_t to, std::int32_t chunkType = kByteRange) {
  DocumentReference* reference = buildDocumentReference(idOf(id), duplicateString("TEXT"), chunkType, from, to);
  DocumentReference* list[] = {reference, nullptr};
  // The query is a buffer of its own, made from the list, which is why the reference can be
  // released before the request is built.
  AnyBuffer* query = buildRetrievalQuery(list);
  releaseDocumentReference(reference);
  const char* names[] = {database.c_str(), nullptr};
  const char* elements[] = {" ", "Document Text", nullptr};
  AnyBuffer* referenceId = stringToAny("3");
  SearchRequest* request = buildSearchRequest(10, 16, 15, 1, "FOO", names, "1", elements, referenceId, query);
  Bytes bytes = encodeRequest(request, encodeSearchRequest);
  releaseSearchRequest(request);
  // The reference id and the query stay with this function and are released after the request that
  // points to them.
  releaseAny(referenceId);
  releaseAny(query);
  return bytes;
}

using DecodedSearchResponse = OwnedSearchResponse;
using DecodedInitializeResponse = OwnedInitializeResponse;

inline DecodedSearchResponse decodeSearch(const Bytes& body) {
  SearchResponse* response = nullptr;
  const std::uint8_t* end = decodeSearchResponse(response, body.data(), body.data() + body.size());
  EXPECT_EQ(end, body.data() + body.size()) << "the response is decoded to its last byte";
  // The record is passed on only when decoding succeeded; otherwise the result is empty and tests
  // as false.
  return DecodedSearchResponse(end != nullptr ? response : nullptr);
}

inline DecodedInitializeResponse decodeInitialize(const Bytes& body) {
  InitializeResponse* response = nullptr;
  const std::uint8_t* end = decodeInitializeResponse(response, body.data(), body.data() + body.size());
  EXPECT_EQ(end, body.data() + body.size());
  return DecodedInitializeResponse(end != nullptr ? response : nullptr);
}

// The size is used instead of a terminator, so zero bytes survive; the tests read document texts
// through this too.
inline std::string idText(const DocumentId* id) {
  return id == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(id->bytes), id->size);
}

}  // namespace ferret::testing
