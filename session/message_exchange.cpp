#include "session/message_exchange.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/error_box.h"
#include "session/message_framing.h"
#include "session/network_wait_limit.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "transport/transport_header.h"

namespace ferret {
namespace {

constexpr std::int32_t kExchangeFailed = 0;

// A wait that did not succeed ends the exchange; only a failure (not a close
// by the server) is worth telling the user about, and a wait the user stopped
// ends it as an abort.
std::int32_t waitFailed(const Session& session) {
  const TcpConnection& connection = session.connection;
  if (connection.stopped())
    return kTransferAbortedResult;
  if (connection.status() == kConnectionFailed)
    reportSessionError(session, connection.errorText());
  return kExchangeFailed;
}

// A server that sends bytes without end before a header would keep the
// exchange going for ever: after kStrayByteLimit dropped bytes it fails.
bool skipToHeaderStart(Session& session) {
  TcpConnection& connection = session.connection;
  for (std::size_t dropped = 0;; ++dropped) {
    if (dropped > kStrayByteLimit)
      return connection.failExchange(kNoHeaderText);
    if (!connection.waitInput())
      return false;
    if (connection.readByte() == kHeaderStartByte) {
      session.responseBuffer[0] = kHeaderStartByte;
      return true;
    }
  }
}

// Bounds every wait of one exchange by the exchange limit.
class ExchangeBound {
 public:
  explicit ExchangeBound(TcpConnection& connection) : connection_(connection) {
    connection_.beginExchange(exchangeTimeLimit());
  }
  ~ExchangeBound() { connection_.endExchange(); }
  ExchangeBound(const ExchangeBound&) = delete;
  ExchangeBound& operator=(const ExchangeBound&) = delete;

 private:
  TcpConnection& connection_;
};

bool readExactly(TcpConnection& connection, std::uint8_t* destination, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    if (!connection.waitInput())
      return false;
    got += connection.read(destination + got, size - got);
  }
  return true;
}

std::size_t nextReadSize(std::int32_t length, std::int32_t got) {
  return static_cast<std::size_t>(std::min(kReceiveBlockSize, length - got));
}

std::int32_t drainOversized(Session& session, std::int32_t length) {
  reportSessionError(session, kResponseTooLargeMessage);
  TcpConnection& connection = session.connection;
  std::uint8_t* body = responseBody(session);
  std::int32_t dropped = 0;
  for (std::int32_t block = 0; block < blockCount(length) && dropped < length; ++block) {
    if (!connection.waitInput())
      return waitFailed(session);
    dropped += static_cast<std::int32_t>(connection.read(body, nextReadSize(length, dropped)));
  }
  return kExchangeFailed;
}

// Reads the body, however small the pieces it arrives in. Each 512-byte
// block begun is one progress step; the abort is looked at before every read,
// and every wait between pieces asks the session's stop check.
std::int32_t receiveBody(Session& session, std::int32_t length, std::int32_t chunks) {
  TcpConnection& connection = session.connection;
  std::uint8_t* body = responseBody(session);
  const std::int32_t blocks = blockCount(length);
  std::int32_t got = 0;
  std::int32_t blocksShown = 0;
  while (got < length) {
    if (session.progressActive) {
      if (blocksShown < blocks && got >= blocksShown * kReceiveBlockSize) {
        showProgress(session, progressSteps(chunks, blocks));
        ++blocksShown;
      }
      if (transferAborted(session) == kTransferAbortRequested)
        return kTransferAbortedResult;
    }
    if (!connection.waitInput())
      return waitFailed(session);
    got += static_cast<std::int32_t>(connection.read(body + got, nextReadSize(length, got)));
  }
  return length > 0 ? length : kExchangeFailed;
}

}  // namespace

std::int32_t sendAndReceive(Session& session, std::int32_t bodyLength, std::int32_t maximum, std::int32_t chunks) {
  if (bodyLength < 0 || bodyLength > kRequestBodyCapacity)
    return kExchangeFailed;
  std::uint8_t* const requestBuffer = session.requestBuffer;
  std::uint8_t* const responseBuffer = session.responseBuffer;
  writeTransportHeader(reinterpret_cast<char*>(requestBuffer), bodyLength, kClientMessageType,
                       kClientServerName, kClientCompression, kClientEncoding, kClientHeaderVersion);
  TcpConnection& connection = session.connection;
  if (connection.status() == kConnectionFailed)
    return kExchangeFailed;
  const ExchangeBound bound(connection);
  const std::size_t messageSize = static_cast<std::size_t>(kTransportHeaderSize + bodyLength);
  if (connection.write(requestBuffer, messageSize) < messageSize)
    return connection.stopped() ? kTransferAbortedResult : kExchangeFailed;
  if (!skipToHeaderStart(session) ||
      !readExactly(connection, responseBuffer + 1, kTransportHeaderSize - 1))
    return waitFailed(session);
  const std::int32_t length = readTransportHeader(reinterpret_cast<const char*>(responseBuffer));
  if (responseTooLarge(length, maximum))
    return drainOversized(session, length);
  return receiveBody(session, length, chunks);
}

int exchangeMessage(Session& session, std::int32_t chunks) {
  const std::int32_t length = session.pendingRequestLength;
  std::uint8_t* const requestBuffer = session.requestBuffer;
  std::int32_t result = sendAndReceive(session, length, session.maxResponseLength, chunks);
  // A server that let the whole wait pass without an answer is not asked
  // again: the retry would only double the time the user waits for nothing.
  if (result == kExchangeFailed && !session.connection.timedOut()) {
    // The reconnection runs its own initialization through requestBuffer;
    // keep the waiting request so that the retry sends the very same bytes.
    const std::size_t size = static_cast<std::size_t>(kTransportHeaderSize + std::max(length, 0));
    std::vector<std::uint8_t> saved(requestBuffer, requestBuffer + std::min(size, kRequestBufferSize));
    openConnection(session);
    std::memcpy(requestBuffer, saved.data(), saved.size());
    result = session.connection.stopped() ? kTransferAbortedResult
                                          : sendAndReceive(session, length, session.maxResponseLength, chunks);
  }
  if (result == kExchangeFailed) {
    reportSessionError(session, kConnectionFailedMessage);
    return -1;
  }
  if (result == kTransferAbortedResult)
    return -1;
  session.receivedResponseLength = result;
  return 0;
}

}  // namespace ferret
