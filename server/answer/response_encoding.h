#pragma once
// Encoding the server's responses within the size the client can take.
//
// A client receives a response body into what is left of its 30000-byte
// buffer after the 25-byte header, and announces at initialization the
// largest message and record it wants (preferred message size, maximum
// record size). A connection's limit is the smallest of those that are
// positive and kMaxResponseBody; every response on it is encoded with
// SpaceLeft = that limit, so an answer that does not fit fails to encode
// and is made smaller (fewer headers, a shorter text) instead of being sent.
//
// The records handed to the encoders here are views: their pointers refer to
// the server's own strings and are only read, so nothing is built or
// released through the codec's build operations.
//
// Diagnostic codes of the server (two characters each):
//   01 malformed request     02 unknown database   03 unknown document
//   04 unsupported request   05 document unreadable   06 search failed

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/initialize_units.h"
#include "protocol/search_units.h"
#include "transport/transport_capacity.h"

namespace ferret {

/// Largest body of any response: the room after the header in the client's buffer.
inline constexpr std::int32_t kMaxResponseBody = kResponseBodyCapacity;

inline constexpr const char* kMalformedRequestCode = "01";
inline constexpr const char* kUnknownDatabaseCode = "02";
inline constexpr const char* kUnknownDocumentCode = "03";
inline constexpr const char* kUnsupportedRequestCode = "04";
inline constexpr const char* kUnreadableDocumentCode = "05";
inline constexpr const char* kSearchFailedCode = "06";

/// The bytes of one response body.
using ResponseBody = std::vector<std::uint8_t>;

/// The limit of a connection whose client announced these sizes (-1 or 0: not announced).
std::int32_t negotiatedLimit(std::int32_t preferredMessageSize, std::int32_t maximumRecordSize);

/// response and its trailer, or nullopt when they do not fit in limit bytes.
std::optional<ResponseBody> encodeSearchResponseWithin(const SearchResponse& response, std::int32_t limit);
std::optional<ResponseBody> encodeInitializeResponseWithin(const InitializeResponse& response, std::int32_t limit);

/// A SearchResponse with no records and one diagnostic (search status 0).
std::optional<ResponseBody> diagnosticResponse(const char* code, const std::string& text,
                                               const AnyBuffer* referenceId, std::int32_t limit);

/// A SearchResponse view over info with the given counts; the reference id is echoed.
SearchResponse searchResponseView(std::int32_t status, std::int32_t resultCount, std::int32_t returned,
                                  const AnyBuffer* referenceId, SearchResponseInfo* info);

/// An empty SearchResponseInfo.
SearchResponseInfo emptyResponseInfo();

/// An AnyBuffer view over the bytes of text.
AnyBuffer anyView(const std::string& text);

}  // namespace ferret
