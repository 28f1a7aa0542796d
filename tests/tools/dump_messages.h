#pragma once
// Messages for the tests of ferret-dump, built with the codec's own encoders
// and framed with writeTransportHeader, and a runner that dumps a stream and
// keeps its exit status and both outputs.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/basic_encoding.h"
#include "protocol/initialize_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"
#include "tests/protocol/result_record_fixtures.h"
#include "tools/ferret_dump/stream_dump.h"
#include "transport/transport_header.h"

namespace ferret::dump::testing {

// Bytes from hex text, AnyBuffers and null-terminated lists as the codec tests make them.
using testing_bytes::anyOf;
using testing_bytes::Bytes;
using testing_bytes::listOf;
using testing_bytes::unhex;

/// Room for any message of these tests.
inline constexpr SpaceLeft kRoom = 65536;

/// Runs encode(position, spaceLeft) into a fresh buffer; empty when it failed.
template <typename Encode>
Bytes encodeBody(Encode encode) {
  Bytes buffer(static_cast<std::size_t>(kRoom));
  SpaceLeft spaceLeft = kRoom;
  std::uint8_t* end = encode(buffer.data(), spaceLeft);
  return end == nullptr ? Bytes{} : Bytes(buffer.data(), end);
}

/// body behind the client's transport header.
inline std::string frame(const Bytes& body) {
  std::string header(kTransportHeaderSize, ' ');
  writeTransportHeader(header.data(), static_cast<long>(body.size()), kClientMessageType, kClientServerName,
                       kClientCompression, kClientEncoding, kClientHeaderVersion);
  return header + std::string(body.begin(), body.end());
}

inline AnyBuffer* anyOf(const std::string& text) { return anyOf(Bytes(text.begin(), text.end())); }

inline char* textCopy(const char* text) { return duplicateString(text); }

/// The client's initialization request.
Bytes initializeRequestBody();
/// An accepting initialization response with an InitResponseInfo trailer.
Bytes initializeResponseBody();
/// The client's search: bounds 30/5000/30, database "db", query type "3",
/// a SearchInfo with two relevant documents.
Bytes searchRequestBody();
/// The client's retrieval of bytes 0-27000 of document 01 02 03 (type TEXT).
Bytes retrievalRequestBody();
/// A response holding one record of every result kind and a diagnostic.
Bytes searchResponseBody();
/// A retrieval response carrying a document text of size bytes.
Bytes retrievalResponseBody(std::size_t size);

/// What one run of the dump gave.
struct DumpRun {
  int status;
  std::string out;
  std::string err;
};

inline DumpRun runDump(const std::string& stream, bool showOffsets = false) {
  std::istringstream in(stream);
  std::ostringstream out;
  std::ostringstream err;
  DumpOptions options;
  options.showOffsets = showOffsets;
  const int status = dumpStream(in, options, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace ferret::dump::testing
