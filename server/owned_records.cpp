#include "server/owned_records.h"

#include <cstring>

namespace ferret {

bool isRetrievalRequest(const SearchRequest& request) {
  return request.queryType != nullptr && std::strcmp(request.queryType, kRetrievalQueryType) == 0;
}

void SearchRequestRelease::operator()(SearchRequest* request) const {
  if (request == nullptr)
    return;
  if (isRetrievalRequest(*request))
    releaseAny(static_cast<AnyBuffer*>(request->userInformation));
  else
    releaseSearchInfo(static_cast<SearchInfo*>(request->userInformation));
  releaseSearchRequest(request);
}

}  // namespace ferret
