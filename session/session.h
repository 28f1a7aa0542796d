#pragma once
// One session with a server: the source it asks, the question's words, the
// sizes of the current exchange, the connection and the two message buffers.
//
// The client makes one Session in main and hands it to every operation
// (openConnection, searchSource, retrieveDocument, runQuestion, getDocument);
// ferret-query does the same. A run that asks several sources at once makes
// one Session per lane (search_run.h). Apart from the settings (the wait
// limits, the run limits) nothing in the session layer keeps state outside a
// Session, so tests build a fresh one per case.
//
// The buffers: every outgoing message is built in requestBuffer
// (kRequestBufferSize bytes), every incoming one received into
// responseBuffer (kResponseBufferSize bytes); in both the 25-byte transport
// header comes first. They are allocated once (allocateBuffers) and freed with
// the session.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "protocol/search_units.h"
#include "session/progress.h"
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

/// A target of the three texts, each cut to its capacity.
SessionTarget makeSessionTarget(const char* server, const char* port, const char* database);

/// The id/authentication text sent at initialization.
inline constexpr const char* kClientBanner = "Ferret Client Beta Version .03";

/// Where the communication buffers come from; null means the general heap.
using BufferAllocator = void* (*)(std::size_t size);

/// The state that the connection, the exchange and the search and retrieval
/// operations share for one server.
class Session {
 public:
  Session() { connection.setStopCheck(&stopRequested); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  /// Allocates requestBuffer and responseBuffer (both are asked for before
  /// either is tested) unless both exist already. False when either failed.
  bool allocateBuffers(BufferAllocator allocate = nullptr);
  /// True once both buffers exist.
  bool hasBuffers() const { return requestBuffer != nullptr && responseBuffer != nullptr; }

  /// Copies the three texts into sessionTarget, each cut to its capacity.
  void setSessionTarget(const char* server, const char* port, const char* database);
  /// Copies words into queryText, cut to 127 characters.
  void setQueryText(const char* words);

  SessionTarget sessionTarget{};
  /// The largest response body accepted; set by each successful initializeSession.
  std::int32_t maxResponseLength = 0;
  /// When set, the receive loop reports each read to progressDisplay and
  /// honours its abort; retrievals set it, searches clear it.
  std::int16_t progressActive = 0;
  /// The question's words, sent with every search.
  char queryText[kQueryTextCapacity] = {};
  /// The response of the last searchSource (null when it failed); the caller
  /// frees it with releaseSearchResult before the next search.
  SearchResponse* lastSearchResponse = nullptr;
  /// Body length of the request waiting in requestBuffer behind its header.
  std::int32_t pendingRequestLength = 0;
  /// Body length of the last response received into responseBuffer.
  std::int32_t receivedResponseLength = 0;

  /// The session's one connection.
  TcpConnection connection;
  std::uint8_t* requestBuffer = nullptr;   // kRequestBufferSize bytes once allocated
  std::uint8_t* responseBuffer = nullptr;  // kResponseBufferSize bytes once allocated

  /// The display that a transfer reports its progress to and takes the
  /// user's abort from; null for none (never aborted). Not owned.
  ProgressDisplay* progressDisplay = nullptr;

  /// Asked between the slices of every network wait (at least every
  /// kStopCheckInterval); true stops the wait and with it the exchange, which
  /// then ends as an abort. Unset: waits run to their time limits.
  StopCheck stopRequested;

  /// Where the session's messages go ("Connection Failed", the connection's
  /// error text, ...); unset: showErrorBox. A run that asks many sources at
  /// once collects them here instead of showing a box per source.
  std::function<void(const std::string&)> errorSink;
};

/// Reports text through the session's errorSink, or showErrorBox without one.
void reportSessionError(const Session& session, const std::string& text);

/// Forwards one progress step (or the end, steps <= 0) to the session's display.
void showProgress(Session& session, std::int16_t steps);

/// The session's display's abort state; 0 (never an abort) without one.
std::int16_t transferAborted(const Session& session);

}  // namespace ferret
