/*
 * Gives the unique_ptr owners their release steps. Where a unit has a trailer, the trailer goes
 * first, because it is reached through the unit's record.
 */
#include "protocol/owned_units.h"

namespace ferret {

void InitializeRequestRelease::operator()(InitializeRequest* request) const {
  releaseInitializeRequest(request);
}

void InitializeResponseRelease::operator()(InitializeResponse* response) const {
  if (response == nullptr)
    return;
  // Releasing the response first would leave no valid record from which to read this pointer.
  releaseInitResponseInfo(response->userInformation);
  releaseInitializeResponse(response);
}

void SearchRequestRelease::operator()(SearchRequest* request) const {
  // The query type in the request decides how its trailer is freed, so the request must still be
  // intact here.
  releaseSearchRequestTrailer(request);
  releaseSearchRequest(request);
}

void SearchResponseRelease::operator()(SearchResponse* response) const {
  if (response == nullptr)
    return;
  releaseSearchResponseInfo(response->userInformation);
  releaseSearchResponse(response);
}

void DocumentReferencesRelease::operator()(DocumentReference** references) const {
  releaseDocumentReferences(references);
}

}  // namespace ferret
