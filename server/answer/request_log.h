#pragma once
// The line the server writes to standard output for each request:
//
//   PEER init limit 29975
//   PEER search database=NAME words="WORDS" documents=N
//   PEER retrieve database=NAME document="ID" bytes FROM-TO documents=1
//   PEER malformed: WHY
//
// followed by " diagnostic=\"TEXT\"" when the answer was a diagnostic, and by
// " fault=MODE" when a fault mode changed the answer. Bytes outside
// 0x20-0x7E in the client's words are shown as '?', and words are cut to
// kMaxLoggedWords bytes, so one request is always one line.

#include <cstddef>
#include <string>
#include <string_view>

#include "server/answer/request_summary.h"

namespace ferret {

inline constexpr std::size_t kMaxLoggedWords = 200;

/// The log line of a request from peer (no line end).
std::string formatRequestLog(std::string_view peer, const RequestSummary& summary, const char* fault = nullptr);

/// text with bytes outside 0x20-0x7E replaced by '?' and cut to kMaxLoggedWords.
std::string printable(std::string_view text);

}  // namespace ferret
