/*
 * Opens a session in two steps: connecting to the target, then exchanging one initialization
 * request and response. openConnection drives both, while initializeSession encodes the request,
 * sends it, decodes the reply and hands back the server's record size or -1. On success that size
 * becomes maxResponseLength; on failure the connection is closed with a text telling why.
 */
#include "session/session_connection.h"

#include <string>

#include "base/character_classes.h"
#include "base/decimal_reader.h"
#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "session/message_exchange.h"
#include "session/message_framing.h"
#include "session/session.h"

namespace ferret {
namespace {

constexpr int kOpenFailed = -1;
constexpr long kPortDigitsLimit = 65535;

// Encodes the initialization request behind the header; its body length, or -1.
std::int32_t encodeInitialization(Session& session) {
  const OptionFlags options{1, 0, 0, 0, 0};
  InitializeRequest* request = buildInitializeRequest(
      options, kPreferredMessageSize, kClientMaximumRecordSize, kClientBanner, implementationId(),
      implementationName(), implementationVersion(), nullptr, const_cast<char*>(kClientBanner));
  SpaceLeft spaceLeft = kRequestBodyCapacity;
  const std::uint8_t* end = encodeInitializeRequest(request, requestBody(session), spaceLeft);
  // Released before end is tested, so a failed encoding frees the request too.
  releaseInitializeRequest(request);
  // The encoder counts spaceLeft down, so a body of 90 bytes leaves the capacity less 90, and the
  // difference gives 90.
  return end != nullptr ? kRequestBodyCapacity - spaceLeft : -1;
}

// Why the initialization failed, kept for whoever reports the failed open.
std::string initializationFailure(const TcpConnection& connection) {
  if (connection.status() == kConnectionFailed)
    return connection.errorText();
  if (connection.status() == kConnectionClosed)
    return "Connection closed by the server";
  return "The server refused the initialization";
}

}  // namespace

long portNumber(const char* text) {
  // Only digits count, from the first character on; none gives port 0.
  if (text == nullptr || !isDigit(*text))
    return 0;
  // "210" gives 210, while "70000" is beyond 65535 and gives -1.
  const std::optional<DecimalNumber> port = readDecimal(text, 0, kPortDigitsLimit);
  return port->inRange ? port->value : -1;
}

std::int32_t initializeSession(Session& session) {
  const std::int32_t bodyLength = encodeInitialization(session);
  if (bodyLength < 0)
    return -1;
  const std::int32_t length = sendAndReceive(session, bodyLength, kClientMaximumRecordSize, 1);
  if (length <= 0)
    return -1;
  InitializeResponse* decoded = nullptr;
  const std::uint8_t* end = decodeInitializeResponse(decoded, responseBody(session), responseBody(session) + length);
  // The owner takes the decoded response before the checks, so the failure return below releases
  // it as well.
  const OwnedInitializeResponse response(decoded);
  if (end == nullptr || response == nullptr)
    return -1;
  return response->result ? response->maximumRecordSize : -1;
}

int openConnection(Session& session) {
  TcpConnection& connection = session.connection;
  if (connection.isActive())
    connection.close();
  if (!connection.connect(session.sessionTarget.server, portNumber(session.sessionTarget.port)))
    return kOpenFailed;
  const std::int16_t savedProgress = session.progressActive;
  // With progress off, the display's abort is not honoured during initialization. The saved value
  // is put back before the result is tested, so a failed open restores it too.
  session.progressActive = 0;
  const std::int32_t size = initializeSession(session);
  session.progressActive = savedProgress;
  if (size == -1) {
    // The failure text is built before close runs, while the connection still has the status and
    // error text it is taken from.
    connection.close(initializationFailure(connection));
    return kOpenFailed;
  }
  session.maxResponseLength = size;
  return 0;
}

void closeConnection(Session& session) {
  TcpConnection& connection = session.connection;
  if (connection.isActive())
    connection.close();
}

}  // namespace ferret
