/*
 * Releases a search request's trailer while the record still exists.
 */
#include "server/owned_records.h"


namespace ferret {

void SearchRequestRelease::operator()(SearchRequest* request) const {
  releaseSearchRequestTrailer(request);
  releaseSearchRequest(request);
}

}  // namespace ferret
