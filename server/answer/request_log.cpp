/*
 * Builds the log line of one handled request: the peer, a part chosen by the request's kind, then
 * the diagnostic and the fault if there are any.
 */
#include "server/answer/request_log.h"

namespace ferret {

std::string printable(std::string_view text) {
  std::string shown(text.substr(0, kMaxLoggedWords));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
      c = '?';
  return shown;
}

std::string formatRequestLog(std::string_view peer, const RequestSummary& summary, const char* fault) {
  std::string line(peer);
  const std::string database = " database=" + printable(summary.database);
  const std::string documents = " documents=" + std::to_string(summary.documents);
  switch (summary.kind) {
    case RequestKind::kInitialize:
      line += " init " + summary.detail;
      break;
    case RequestKind::kSearch:
      line += " search" + database + " words=\"" + printable(summary.words) + "\"" + documents;
      if (!summary.detail.empty())
        line += " error=\"" + printable(summary.detail) + "\"";
      break;
    case RequestKind::kRetrieval:
      line += " retrieve" + database + " document=\"" + printable(summary.words) + "\"";
      if (!summary.detail.empty())
        line += " " + summary.detail;
      line += documents;
      break;
    case RequestKind::kMalformed:
      line += " malformed: " + summary.detail;
      break;
  }
  // This stands outside the switch because a diagnostic can accompany more than one kind, such as
  // a search or a malformed request.
  if (!summary.diagnostic.empty())
    line += " diagnostic=\"" + printable(summary.diagnostic) + "\"";
  if (fault != nullptr)
    line += std::string(" fault=") + fault;
  return line;
}

}  // namespace ferret
