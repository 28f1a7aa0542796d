#include "server/owned_records.h"

#include <cstring>

namespace ferret {

bool isRetrievalRequest(const SearchRequest& request) {
  return request.queryType != nullptr && std::strcmp(request.queryType, kRetrievalQueryType) == 0;
}

void SearchRequestRelease::operator()(SearchRequest* request) const {
  releaseSearchRequestTrailer(request);
  releaseSearchRequest(request);
}

}  // namespace ferret
