#pragma once
// The state that the connection, the exchange and the search and retrieval
// operations share. One instance each, for the whole program.

#include <cstddef>
#include <cstdint>

#include "protocol/search_units.h"
#include "session/tcp_connection.h"

namespace ferret {

/// Room of each SessionTarget text: 1000 characters and the terminator.
inline constexpr std::size_t kSessionTargetCapacity = 1001;
/// Room of queryText: 127 characters and the terminator.
inline constexpr std::size_t kQueryTextCapacity = 128;

/// Server (host name or address), port (decimal text) and database of the
/// source being asked; the caller fills it before openConnection.
struct SessionTarget {
  char server[kSessionTargetCapacity];
  char port[kSessionTargetCapacity];
  char database[kSessionTargetCapacity];
};

/// The id/authentication text sent at initialization.
inline constexpr const char* kClientBanner = "Ferret Client Beta Version .03";

extern SessionTarget sessionTarget;

/// The largest response body accepted; set by each successful initializeSession.
extern std::int32_t maxResponseLength;

/// When set, the receive loop reports each block to the progress display and
/// honours its abort; retrievals set it, searches clear it.
extern std::int16_t progressActive;

/// The question's words, sent with every search.
extern char queryText[kQueryTextCapacity];

/// The response of the last searchSource (null when it failed); the caller
/// frees it with releaseSearchResult before the next search.
extern SearchResponse* lastSearchResponse;

/// Body length of the request waiting in requestBuffer behind its header.
extern std::int32_t pendingRequestLength;

/// Body length of the last response received into responseBuffer.
extern std::int32_t receivedResponseLength;

/// The one connection of the program.
TcpConnection& sessionConnection();

/// Copies the three texts into sessionTarget, each cut to its capacity.
void setSessionTarget(const char* server, const char* port, const char* database);

/// Copies words into queryText, cut to 127 characters.
void setQueryText(const char* words);

}  // namespace ferret
