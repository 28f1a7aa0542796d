/*
 * Encodes responses into buffers no larger than the connection's limit, and supplies the pieces
 * the responses are built from. negotiatedLimit gives the limit and encodeWithin enforces it for
 * both response types. The view helpers copy nothing: what they point to must stay alive until the
 * encoding has filled the body.
 */
#include "server/answer/response_encoding.h"

#include <algorithm>

#include "protocol/diagnostic_record.h"
#include "protocol/pdu_types.h"

namespace ferret {
namespace {

// The buffer is allocated at the full limit, and a null end from the encoder becomes nullopt, so
// no partly written body gets out. On success the body is shrunk to the bytes written.
template <typename Record, typename Encoder>
std::optional<ResponseBody> encodeWithin(const Record& record, std::int32_t limit, Encoder encoder) {
  if (limit <= 0)
    return std::nullopt;
  ResponseBody body(static_cast<std::size_t>(limit));
  SpaceLeft space = limit;
  const std::uint8_t* end = encoder(&record, body.data(), space);
  if (end == nullptr)
    return std::nullopt;
  body.resize(static_cast<std::size_t>(end - body.data()));
  return body;
}

}  // namespace

// The announced sizes can only lower the limit, and zero or negative ones count as not announced:
// 8000 and 0 give 8000, provided kMaxResponseBody is not smaller.
std::int32_t negotiatedLimit(std::int32_t preferredMessageSize, std::int32_t maximumRecordSize) {
  std::int32_t limit = kMaxResponseBody;
  for (const std::int32_t announced : {preferredMessageSize, maximumRecordSize})
    if (announced > 0)
      limit = std::min(limit, announced);
  return limit;
}

std::optional<ResponseBody> encodeSearchResponseWithin(const SearchResponse& response, std::int32_t limit) {
  return encodeWithin(response, limit, encodeSearchResponse);
}

std::optional<ResponseBody> encodeInitializeResponseWithin(const InitializeResponse& response, std::int32_t limit) {
  return encodeWithin(response, limit, encodeInitializeResponse);
}

SearchResponseInfo emptyResponseInfo() {
  return SearchResponseInfo{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

// With 5 records returned the next position is 6; with none it is 1.
SearchResponse searchResponseView(std::int32_t status, std::int32_t resultCount, std::int32_t returned,
                                  const AnyBuffer* referenceId, SearchResponseInfo* info) {
  // Next result set position: the one after the last record returned.
  return SearchResponse{kSearchResponsePdu, status, resultCount, returned, returned + 1, kAbsentNumber,
                        kAbsentNumber, const_cast<AnyBuffer*>(referenceId), info};
}

AnyBuffer anyView(const std::string& text) {
  return AnyBuffer{static_cast<std::uint32_t>(text.size()),
                   reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()))};
}

std::optional<ResponseBody> diagnosticResponse(const char* code, const std::string& text,
                                               const AnyBuffer* referenceId, std::int32_t limit) {
  // Names echoed from the request can be long; a diagnostic must still fit.
  constexpr std::size_t kMaxDiagnosticText = 200;
  // The copy also provides the writable characters that the record's text pointer needs.
  std::string message = text.substr(0, kMaxDiagnosticText);
  DiagnosticRecord diagnostic{0, {code[0], code[1], '\0'}, message.data()};
  // The null entry ends the list, which carries no count.
  DiagnosticRecord* diagnostics[] = {&diagnostic, nullptr};
  SearchResponseInfo info = emptyResponseInfo();
  info.diagnostics = diagnostics;
  const SearchResponse response = searchResponseView(0, 0, 0, referenceId, &info);
  return encodeSearchResponseWithin(response, limit);
}

}  // namespace ferret
