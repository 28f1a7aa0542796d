#pragma once
// Owners for the units and lists the codec hands out. Each owner releases its
// record together with the trailer in the record's user-information slot, so
// no caller has to remember "the unit, then its trailer".
//
// A unit that the caller built around a trailer it keeps must not be put in
// one of these owners: the owner frees the trailer as well.

#include <memory>

#include "protocol/initialize_units.h"
#include "protocol/query_terms.h"
#include "protocol/search_units.h"

namespace ferret {

/// Releases an InitializeRequest; its user information is never read or
/// written, so there is no trailer to free.
struct InitializeRequestRelease {
  void operator()(InitializeRequest* request) const;
};

/// Releases an InitializeResponse and its InitResponseInfo trailer.
struct InitializeResponseRelease {
  void operator()(InitializeResponse* response) const;
};

/// Releases a SearchRequest and its trailer by the kind its query type names:
/// the query AnyBuffer for query type "1", a SearchInfo otherwise.
struct SearchRequestRelease {
  void operator()(SearchRequest* request) const;
};

/// Releases a SearchResponse and its SearchResponseInfo trailer.
struct SearchResponseRelease {
  void operator()(SearchResponse* response) const;
};

/// Releases a null-terminated list of document references and its entries.
struct DocumentReferencesRelease {
  void operator()(DocumentReference** references) const;
};

using OwnedInitializeRequest = std::unique_ptr<InitializeRequest, InitializeRequestRelease>;
using OwnedInitializeResponse = std::unique_ptr<InitializeResponse, InitializeResponseRelease>;
using OwnedSearchRequest = std::unique_ptr<SearchRequest, SearchRequestRelease>;
using OwnedSearchResponse = std::unique_ptr<SearchResponse, SearchResponseRelease>;
using OwnedDocumentReferences = std::unique_ptr<DocumentReference*, DocumentReferencesRelease>;

}  // namespace ferret
