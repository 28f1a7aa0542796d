#include "server/answer/request_summary.h"

#include "protocol/pdu_types.h"

namespace ferret {

RequestKind requestKindByPdu(const std::uint8_t* body, std::size_t size) {
  // Bytes 0-1 are the unit's length; the PDU type follows.
  constexpr std::size_t kPduTypeOffset = 2;
  if (body == nullptr || size <= kPduTypeOffset)
    return RequestKind::kMalformed;
  switch (body[kPduTypeOffset]) {
    case kInitializeRequestPdu:
      return RequestKind::kInitialize;
    case kSearchRequestPdu:
      return RequestKind::kSearch;
    default:
      return RequestKind::kMalformed;
  }
}

}  // namespace ferret
