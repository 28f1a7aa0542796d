/*
 * Holds the one set of session variables that the whole program shares, with the setters that copy
 * the caller's texts into them.
 */
#include "session/session_state.h"

#include <cstdio>

namespace ferret {

SessionTarget sessionTarget{};
std::int32_t maxResponseLength = 0;
std::int16_t progressActive = 0;
char queryText[kQueryTextCapacity] = {};
SearchResponse* lastSearchResponse = nullptr;
std::int32_t pendingRequestLength = 0;
std::int32_t receivedResponseLength = 0;

TcpConnection& sessionConnection() {
  // Constructed at the first call, not at program start; later calls return the same object.
  static TcpConnection connection;
  return connection;
}

namespace {

void copyCut(char* destination, std::size_t capacity, const char* source) {
  std::snprintf(destination, capacity, "%s", source != nullptr ? source : "");
}

}  // namespace

void setSessionTarget(const char* server, const char* port, const char* database) {
  // The texts are written in place, so no argument may point into sessionTarget: snprintf does not
  // allow overlap.
  copyCut(sessionTarget.server, kSessionTargetCapacity, server);
  copyCut(sessionTarget.port, kSessionTargetCapacity, port);
  copyCut(sessionTarget.database, kSessionTargetCapacity, database);
}

void setQueryText(const char* words) {
  copyCut(queryText, kQueryTextCapacity, words);
}

}  // namespace ferret
