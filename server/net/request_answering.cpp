/*
 * Turns the waiting requests of one connection into a batch of answers and log lines.
 * answerRequests() feeds them one by one to answerOne(), which runs the answer function, applies
 * the fault budget and says whether the connection goes on. writeAhead() may then send the front
 * of the batch straight to the socket, leaving the rest in order for the loop.
 */
#include "server/net/request_answering.h"

#include <sys/socket.h>

#include <cerrno>

#include "server/answer/request_log.h"
#include "server/answer/response_shaping.h"
#include "transport/transport_header.h"

namespace ferret {

namespace {

/// Answers one whole message (header and body) into batch; false when the
/// connection answers nothing more.
bool answerOne(const RequestMessage& message, const std::string& peer, const RequestAnswer& answer,
               FaultBudget& budget, AnswerBatch& batch) {
  // The message must hold at least a whole transport header, since subspan() past the end is
  // undefined.
  const std::span<const std::uint8_t> body = std::span(message).subspan(kTransportHeaderSize);
  const RequestKind kind = requestKindByPdu(body.data(), body.size());
  if (budget.kind() == FaultKind::kStall && budget.applies(kind)) {
    batch.stalled = true;
    batch.logLines.push_back(peer + " request stalled fault=stall");
    return false;
  }
  // The budget of refuse-init concerns initializations only.
  const bool refuse = budget.kind() == FaultKind::kRefuseInit && budget.applies(kind);
  HandledRequest handled;
  try {
    handled = answer(body, batch.limits, refuse);
  } catch (...) {
    // Nothing that fails in one answer may take the server and its other
    // clients down with it.
    batch.logLines.push_back(peer + " closed: the answer failed");
    batch.close = true;
    return false;
  }
  if (!handled.body) {
    batch.logLines.push_back(formatRequestLog(peer, handled.summary) + " closed: the answer does not fit");
    batch.close = true;
    return false;
  }
  OutgoingMessage out = shapeResponse(budget, handled.summary.kind, *handled.body);
  const bool faulted = out.faulted || refuse;
  batch.logLines.push_back(formatRequestLog(peer, handled.summary, faulted ? faultName(budget.kind()) : nullptr));
  batch.answers.push_back({std::move(out.bytes), out.paced});
  // Only a retrieval of exactly one document leaves a key. Anything else clears it, and
  // ServerLoop::answerInline() then declines the next request.
  batch.lastRetrieval = handled.summary.kind == RequestKind::kRetrieval && handled.summary.documents == 1
                            ? handled.summary.database + "\n" + handled.summary.words
                            : std::string();
  // The answer is already in the batch here, so it still goes out before the connection closes.
  if (out.closeAfter) {
    batch.close = true;
    return false;
  }
  return true;
}

}  // namespace

AnswerBatch answerRequests(AnswerJob job, const RequestAnswer& answer, FaultBudget& budget, std::size_t outputBound) {
  AnswerBatch batch;
  batch.connection = job.connection;
  batch.limits = job.limits;
  std::size_t produced = 0;
  // The bound is checked before each answer, not after: the first request is answered whatever its
  // size, and the batch can pass the bound by one answer. With a bound of 65536, a total of 65536
  // allows another answer and 65537 does not.
  while (!job.requests.empty() && produced <= outputBound) {
    const RequestMessage message = std::move(job.requests.front());
    job.requests.pop_front();
    if (!answerOne(message, job.peer, answer, budget, batch))
      return batch;  // closing or stalled: the rest is dropped
    // back() is valid because answerOne() returns true only after adding an answer.
    produced += batch.answers.back().bytes.size();
  }
  batch.unanswered = std::move(job.requests);
  return batch;
}

void writeAhead(AnswerBatch& batch, int socket) {
  std::size_t done = 0;  // answers written whole
  for (; done < batch.answers.size() && !batch.answers[done].paced; ++done) {
    std::vector<std::uint8_t>& bytes = batch.answers[done].bytes;
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t sent =
          ::send(socket, bytes.data() + written, bytes.size() - written, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR)
        continue;
      // A full socket and a broken one both end the sending here; what is unsent stays in the
      // batch.
      if (sent <= 0)
        break;
      written += static_cast<std::size_t>(sent);
    }
    // If the socket takes 400 bytes of a 1000-byte answer, those 400 are cut off and 600 stay as
    // the first answer for the loop. Sending a later answer now would put it in the middle of this
    // one.
    if (written < bytes.size()) {
      bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(written));
      break;
    }
  }
  batch.answers.erase(batch.answers.begin(), batch.answers.begin() + static_cast<std::ptrdiff_t>(done));
}

}  // namespace ferret
