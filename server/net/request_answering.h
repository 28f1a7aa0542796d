#pragma once
// Answering a connection's waiting requests, off the loop thread: each
// message is answered by the calling worker's own answer function, logged,
// shaped by the fault mode and framed, in order, until all are answered, the
// answers exceed the output bound, or the connection is to close (an answer
// that does not fit or that fails with an exception, close-after-response)
// or stall.

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "server/net/connection.h"
#include "server/answer/fault_mode.h"
#include "server/answer/request_handler.h"

namespace ferret {

/// Answers one request body on the calling thread, as RequestHandler::handle does.
using RequestAnswer =
    std::function<HandledRequest(std::span<const std::uint8_t> body, ConnectionLimits& limits, bool refuseInit)>;
/// Makes the answer function of one worker; called once on each worker thread as it starts.
using RequestAnswerFactory = std::function<RequestAnswer()>;

/// A connection's waiting requests, handed to a worker.
struct AnswerJob {
  std::uint64_t connection = 0;  // Connection::serial()
  std::string peer;
  std::deque<RequestMessage> requests;
  ConnectionLimits limits;
  /// A duplicate of the connection's socket, or -1. Given only when nothing
  /// of the connection's output waits, so that answers written here go out
  /// in order; the worker writes ahead (writeAhead) and closes it.
  int socket = -1;
  /// What the requests search (the database of the first): at most the
  /// pool's share of the workers answer jobs of one lane at once.
  std::string lane{};
};

/// What goes out for one answered request.
struct AnsweredMessage {
  std::vector<std::uint8_t> bytes;
  bool paced = false;
};

/// The outcome of a job.
struct AnswerBatch {
  std::uint64_t connection = 0;
  std::vector<AnsweredMessage> answers;
  std::vector<std::string> logLines;
  std::deque<RequestMessage> unanswered;  // left for a later batch, in order
  ConnectionLimits limits;
  bool close = false;    // close once the answers are written; drop what is unanswered
  bool stalled = false;  // answer nothing more on this connection
  /// "DATABASE\nID" of the last retrieval answered with text, "" when the
  /// last answer was none.
  std::string lastRetrieval;
};

/// Answers job's requests in order with answer; stops early once the
/// answers hold more than outputBound bytes.
AnswerBatch answerRequests(AnswerJob job, const RequestAnswer& answer, FaultBudget& budget, std::size_t outputBound);

/// Writes the leading answers of batch to socket as far as the socket takes
/// them without waiting, up to the first paced one (which goes at the loop's
/// pace); what was written leaves the batch, the rest stays for the loop.
/// A failing socket leaves its answers to the loop too, which then sees the
/// failure itself.
void writeAhead(AnswerBatch& batch, int socket);

}  // namespace ferret
