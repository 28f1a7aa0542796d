/*
 * Builds the sample message bodies that the dump tests print, cut and alter. Each body function
 * fills a protocol record through the library's build functions, encodes it with encodeBody,
 * releases the record and returns the bytes, which do not depend on it any more. The two response
 * bodies share encodeResponse, which also releases the records handed to it. The expected trees
 * and several offsets in the tests are written out for exactly these values, so a change here must
 * be made there too.
 */
#include "tests/tools/dump_messages.h"

#include "protocol/result_records.h"
#include "protocol/wais_info_records.h"

namespace ferret::dump::testing {

namespace {

// Shared by the initialize request and response; the dump shows these flags as 80, the first flag
// being the highest bit.
constexpr OptionFlags kClientOptions = {1, 0, 0, 0, 0};
constexpr std::int32_t kBufferSize = 30000;

}  // namespace

// The null arguments are optional fields left out of the message. The request is released only
// after encoding, because the encoder reads it.
Bytes initializeRequestBody() {
  InitializeRequest* request =
      buildInitializeRequest(kClientOptions, kBufferSize, kBufferSize, "Ferret Client Beta Version .03",
                             implementationId(), implementationName(), implementationVersion(), nullptr, nullptr);
  Bytes body = encodeBody([&](std::uint8_t* p, SpaceLeft& s) { return encodeInitializeRequest(request, p, s); });
  releaseInitializeRequest(request);
  return body;
}

Bytes initializeResponseBody() {
  // -1 stands for a number that is absent, as a null pointer does for a text: the dump shows the 7
  // and no second number.
  InitResponseInfo* info = buildInitResponseInfo(7, -1, textCopy("hello"), nullptr, nullptr, textCopy("end"));
  InitializeResponse* response = buildInitializeResponse(1, kClientOptions, 20000, 20000, nullptr, "SRV",
                                                         "Server", "1.0", nullptr, info);
  Bytes body = encodeBody([&](std::uint8_t* p, SpaceLeft& s) { return encodeInitializeResponse(response, p, s); });
  releaseInitializeResponse(response);
  // Releasing the response does not release its info, so the info needs its own call, after the
  // encoding that reads both.
  releaseInitResponseInfo(info);
  return body;
}

Bytes searchRequestBody() {
  // One reference of each form: a whole document, for which no chunk type or bounds are printed in
  // spite of the zeros given, and a byte range from 0 to 512.
  DocumentReference** references =
      listOf({buildDocumentReference(anyOf(unhex("0A 0B 0C")), textCopy("TEXT"), kWholeDocument, 0, 0),
              buildDocumentReference(anyOf("doc-7"), nullptr, kByteRange, 0, 512)});
  SearchInfo* info = buildSearchInfo(textCopy("cats and dogs"), references, 1, nullptr, nullptr, 40);
  // The list ends at the null pointer; without it the reader would run past the array.
  const char* databases[] = {"db", nullptr};
  SearchRequest* request = buildSearchRequest(30, 5000, 30, 1, "", databases, "3", nullptr, nullptr, info);
  Bytes body = encodeBody([&](std::uint8_t* p, SpaceLeft& s) { return encodeSearchRequest(request, p, s); });
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  return body;
}

Bytes retrievalRequestBody() {
  DocumentReference** references =
      listOf({buildDocumentReference(anyOf(unhex("01 02 03")), textCopy("TEXT"), kByteRange, 0, 27000)});
  AnyBuffer* query = buildRetrievalQuery(references);
  // The query is already encoded into a buffer of its own, so the references can go before the
  // request is built. In searchRequestBody they are passed to the SearchInfo and not released
  // separately.
  releaseDocumentReferences(references);
  const char* databases[] = {"db", nullptr};
  const char* elementSets[] = {" ", "Document Text", nullptr};
  AnyBuffer* referenceId = anyOf("3");
  // The query takes the place that the SearchInfo has in searchRequestBody; the query type tells
  // which of the two it is.
  SearchRequest* request =
      buildSearchRequest(10, 16, 15, 1, "FOO", databases, kRetrievalQueryType, elementSets, referenceId, query);
  Bytes body = encodeBody([&](std::uint8_t* p, SpaceLeft& s) { return encodeSearchRequest(request, p, s); });
  releaseSearchRequest(request);
  releaseAny(referenceId);
  releaseAny(query);
  return body;
}

namespace {

// One record of each kind, each with its own document id, so that a record printed under the wrong
// heading shows up. The \x01 must stay last in its literal, since a hex escape also takes in the
// hex digits after it. The caller has to release the result.
SearchResponseInfo* everyResultKind() {
  auto* header = buildDocumentHeader(anyOf(unhex("0A 0B")), -1, 1000, -1, 5120, -1,
                                     listOf<char>({textCopy("TEXT"), textCopy("PS")}), nullptr, nullptr,
                                     textCopy("cats\tand\ndogs\x01"), nullptr);
  auto* shortHeader = buildShortDocumentHeader(anyOf("s1"), 2, 500, -1, 10, -1);
  auto* longHeader = buildLongDocumentHeader(anyOf("l1"), -1, 250, -1, 99, 3, nullptr, textCopy("a"), nullptr,
                                             textCopy("long one"), nullptr, nullptr, textCopy("b"), nullptr);
  auto* text = buildDocumentText(anyOf("t1"), -1, anyOf("Hello\n"));
  auto* headline = buildDocumentHeadline(anyOf("h1"), -1, nullptr, nullptr, textCopy("only a headline"), nullptr);
  auto* extras = buildDocumentExtras(anyOf("e1"), 4, textCopy("x"), nullptr, nullptr);
  return buildSearchResponseInfo(textCopy("results"), listOf({header}), listOf({shortHeader}),
                                 listOf({longHeader}), listOf({text}), listOf({headline}), listOf({extras}),
                                 listOf({buildDiagnosticRecord(1, "02", "busy")}));
}

// Takes over info and releases it, so the caller must not use it afterwards. The value of records
// serves as both the result count and the number of records returned.
Bytes encodeResponse(SearchResponseInfo* info, std::int32_t records) {
  SearchResponse* response = buildSearchResponse(0, records, records, 0, -1, -1, nullptr, info);
  Bytes body = encodeBody([&](std::uint8_t* p, SpaceLeft& s) { return encodeSearchResponse(response, p, s); });
  releaseSearchResponse(response);
  releaseSearchResponseInfo(info);
  return body;
}

}  // namespace

// The 5 is simply the count put in the message; it is not derived from the records, of which there
// are six and a diagnostic.
Bytes searchResponseBody() { return encodeResponse(everyResultKind(), 5); }

// Only the document text list is filled. The text is size times 'A', so its hex preview is easy to
// predict.
Bytes retrievalResponseBody(std::size_t size) {
  auto* text = buildDocumentText(anyOf(unhex("01 02 03")), -1, anyOf(std::string(size, 'A')));
  return encodeResponse(
      buildSearchResponseInfo(nullptr, nullptr, nullptr, nullptr, listOf({text}), nullptr, nullptr, nullptr), 1);
}

}  // namespace ferret::dump::testing
