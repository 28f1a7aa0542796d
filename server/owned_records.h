#pragma once
// Ownership of the records that the codec's decoders return: each alias
// releases its record, and the trailer record in its user-information slot,
// when it goes out of scope.

#include <memory>

#include "protocol/initialize_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"

namespace ferret {

struct InitializeRequestRelease {
  void operator()(InitializeRequest* request) const { releaseInitializeRequest(request); }
};

/// Releases the trailer by the query type, as the decoder chose it: the query
/// AnyBuffer for query type "1", a SearchInfo otherwise.
struct SearchRequestRelease {
  void operator()(SearchRequest* request) const;
};

struct DocumentReferencesRelease {
  void operator()(DocumentReference** references) const { releaseDocumentReferences(references); }
};

using OwnedInitializeRequest = std::unique_ptr<InitializeRequest, InitializeRequestRelease>;
using OwnedSearchRequest = std::unique_ptr<SearchRequest, SearchRequestRelease>;
using OwnedDocumentReferences = std::unique_ptr<DocumentReference*, DocumentReferencesRelease>;


}  // namespace ferret
