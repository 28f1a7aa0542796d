#include "tools/ferret_dump/unit_verdict.h"


#include "protocol/initialize_units.h"
#include "protocol/search_units.h"

namespace ferret::dump {

namespace {

const std::uint8_t* decodeInitializeRequestUnit(const std::uint8_t* body, const std::uint8_t* end) {
  InitializeRequest* request = nullptr;
  const std::uint8_t* stop = decodeInitializeRequest(request, body, end);
  releaseInitializeRequest(request);
  return stop;
}

const std::uint8_t* decodeInitializeResponseUnit(const std::uint8_t* body, const std::uint8_t* end) {
  InitializeResponse* response = nullptr;
  const std::uint8_t* stop = decodeInitializeResponse(response, body, end);
  if (response != nullptr)
    releaseInitResponseInfo(response->userInformation);
  releaseInitializeResponse(response);
  return stop;
}

const std::uint8_t* decodeSearchRequestUnit(const std::uint8_t* body, const std::uint8_t* end) {
  SearchRequest* request = nullptr;
  const std::uint8_t* stop = decodeSearchRequest(request, body, end);
  releaseSearchRequestTrailer(request);
  releaseSearchRequest(request);
  return stop;
}

const std::uint8_t* decodeSearchResponseUnit(const std::uint8_t* body, const std::uint8_t* end) {
  SearchResponse* response = nullptr;
  const std::uint8_t* stop = decodeSearchResponse(response, body, end);
  if (response != nullptr)
    releaseSearchResponseInfo(response->userInformation);
  releaseSearchResponse(response);
  return stop;
}

}  // namespace

const std::uint8_t* decodeWithCodec(std::int32_t pduType, const std::uint8_t* body, const std::uint8_t* end) {
  switch (pduType) {
    case kInitializeRequestPdu: return decodeInitializeRequestUnit(body, end);
    case kInitializeResponsePdu: return decodeInitializeResponseUnit(body, end);
    case kSearchRequestPdu: return decodeSearchRequestUnit(body, end);
    case kSearchResponsePdu: return decodeSearchResponseUnit(body, end);
    default: return nullptr;
  }
}

}  // namespace ferret::dump
