/*
 * Turns an encoded response body into the bytes a connection sends. shapeResponse asks the fault
 * budget which mode is set and whether it applies to this kind of request; if not, the body is
 * framed as it is. Otherwise the chosen mode alters the bytes or sets a flag in OutgoingMessage
 * that the sender has to act on, since nothing is sent or closed here.
 */
#include "server/answer/response_shaping.h"

#include "server/answer/message_framer.h"

#include <algorithm>

#include "transport/transport_header.h"

namespace ferret {
namespace {

std::vector<std::uint8_t> oversized(const ResponseBody& body) {
  const auto size = static_cast<std::size_t>(kOversizedBody);
  std::vector<std::uint8_t> bytes = responseHeader(size);
  // The smaller of the two sizes keeps the copy inside body and within the announced length; a
  // shorter body is then padded up to it.
  bytes.insert(bytes.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(std::min(body.size(), size)));
  // Zero bytes, not the character '0', so that a client skipping to the
  // next header is not misled by the padding.
  bytes.resize(kTransportHeaderSize + size, 0);
  return bytes;
}

}  // namespace

const char* faultName(FaultKind kind) {
  switch (kind) {
    case FaultKind::kNone: return "none";
    case FaultKind::kCloseAfterResponse: return "close-after-response";
    case FaultKind::kStrayBytes: return "stray-bytes";
    case FaultKind::kOversized: return "oversized";
    case FaultKind::kZeroLength: return "zero-length";
    case FaultKind::kStall: return "stall";
    case FaultKind::kRefuseInit: return "refuse-init";
    case FaultKind::kSlow: return "slow";
  }
  return "none";
}

OutgoingMessage shapeResponse(FaultBudget& budget, RequestKind kind, const ResponseBody& body) {
  OutgoingMessage out;
  const FaultKind fault = budget.kind();
  // Modes outside this list leave the message alone, and the budget is not even asked whether they
  // apply.
  const bool shapes = fault == FaultKind::kCloseAfterResponse || fault == FaultKind::kStrayBytes ||
                      fault == FaultKind::kOversized || fault == FaultKind::kZeroLength ||
                      fault == FaultKind::kSlow;
  out.faulted = shapes && budget.applies(kind);
  if (!out.faulted) {
    out.bytes = frameResponse(body);
    return out;
  }
  switch (fault) {
    case FaultKind::kCloseAfterResponse:
      out.bytes = frameResponse(body);
      out.closeAfter = true;
      break;
    case FaultKind::kStrayBytes:
      out.bytes.assign(kStrayBytesText.begin(), kStrayBytesText.end());
      for (std::uint8_t byte : frameResponse(body))
        out.bytes.push_back(byte);
      break;
    case FaultKind::kOversized:
      out.bytes = oversized(body);
      break;
    case FaultKind::kSlow:
      out.bytes = frameResponse(body);
      out.paced = true;
      break;
    // Only zero-length gets here, because shapes has ruled out the remaining kinds; the header
    // announces 0 and body is dropped.
    default:  // zero-length
      out.bytes = responseHeader(0);
      break;
  }
  return out;
}

}  // namespace ferret
