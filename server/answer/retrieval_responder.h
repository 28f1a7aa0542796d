#pragma once
// The answer to a retrieval: a SearchResponse whose SearchResponseInfo holds
// one DocumentText with the bytes asked for.
//
// The request's query names the document (its id, as sent in the header)
// and, with chunk type 1, a byte range [start, end). The range is clamped to
// the document: a start past the end gives an empty text, an end past the
// end stops there. A reference of chunk type 0 asks for the whole document.
// Either way the text is cut further, when needed, so that the response fits
// in the connection's limit. Only the first reference of a query is served.
// Chunk types 2 and 3 (line ranges, markers) are not supported and get a
// diagnostic, as do unknown documents. The file is read as it is now: when
// it is gone, no longer a regular file, changed since it was indexed or
// shorter than the range, the answer is the diagnostic "Cannot read
// document: ID" (document_store.h), never a text that is not the document.

#include <cstdint>
#include <optional>

#include "protocol/any_buffer.h"
#include "server/answer/database_search.h"
#include "server/answer/request_summary.h"
#include "server/answer/response_encoding.h"

namespace ferret {

/// Room kept free when sizing a text, for the var-int lengths that grow
/// with it (the text field's, and the headers of the two compound fields
/// around it).
inline constexpr std::int32_t kTextSizingSlack = 8;

/// The encoded answer to the retrieval query of a request on database, or
/// nullopt when not even a diagnostic fits in limit. Fills the summary.
std::optional<ResponseBody> answerRetrieval(SearchableDatabase& database, const AnyBuffer* query,
                                            const AnyBuffer* referenceId, std::int32_t limit,
                                            RequestSummary& summary);

}  // namespace ferret
