#pragma once
// The bytes that go out for one answered request: normally its header and
// body; under a fault mode (fault_mode.h) whatever that mode makes of them.

#include <cstdint>
#include <vector>

#include "server/answer/fault_mode.h"
#include "server/answer/request_summary.h"
#include "server/answer/response_encoding.h"

namespace ferret {

/// What the connection sends, and whether it closes once that is sent.
struct OutgoingMessage {
  std::vector<std::uint8_t> bytes;
  bool closeAfter = false;
  bool faulted = false;  // a fault changed this message
  bool paced = false;    // sent at the slow fault's rate
};

/// The framed response to a request of kind, with the budget's fault applied
/// when it applies (stall and refuse-init act before the request is answered,
/// not here).
OutgoingMessage shapeResponse(FaultBudget& budget, RequestKind kind, const ResponseBody& body);

/// The name of a fault kind as given on the command line.
const char* faultName(FaultKind kind);

}  // namespace ferret
