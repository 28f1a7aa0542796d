/*
 * Answers a search with a list of document headers. The question and the ids of the relevant
 * documents go to the database, and each ranked record is turned into a header view backed by its
 * own heap storage. The list is then encoded whole or, if that exceeds the limit, with the largest
 * leading part that fits, so the best matches are kept. When nothing was found, a single header
 * for the catalogue takes the place of the results.
 */
#include "server/answer/search_responder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "server/index/catalogue_document.h"

namespace ferret {
namespace {

/// The strings one header's view points into.
struct HeaderStorage {
  std::string id;
  std::string headline;
  std::string type;
  // The one type and the null pointer that ends the list.
  char* types[2];
  AnyBuffer idView;
  DocumentHeader header;
};

/// The headers of one answer; each on the heap, so that the views inside it
/// stay valid while the vector grows.
using Headers = std::vector<std::unique_ptr<HeaderStorage>>;

void addHeader(Headers& headers, std::string id, std::string headline, std::string type, std::int32_t score,
               std::int32_t length) {
  auto storage = std::make_unique<HeaderStorage>();
  // The strings must be in their final place before any pointer to them is taken: a short string
  // may keep its characters inside the object, so a later move would leave the view dangling.
  storage->id = std::move(id);
  storage->headline = std::move(headline);
  storage->type = std::move(type);
  storage->types[0] = storage->type.data();
  storage->types[1] = nullptr;
  storage->idView = anyView(storage->id);
  storage->header = DocumentHeader{&storage->idView, kAbsentNumber, score,   kAbsentNumber,
                                   length,           kAbsentNumber, storage->types, nullptr,
                                   nullptr,          storage->headline.data(), nullptr};
  headers.push_back(std::move(storage));
}

// Keeps the order and any duplicates of the client's list, which ends at a null pointer.
// References without an id are skipped.
std::vector<std::string> relevantIds(const SearchInfo* info) {
  std::vector<std::string> ids;
  if (info == nullptr || info->references == nullptr)
    return ids;
  for (DocumentReference* const* reference = info->references; *reference != nullptr; ++reference) {
    const DocumentId* id = (*reference)->documentId;
    if (id != nullptr && id->bytes != nullptr)
      ids.emplace_back(reinterpret_cast<const char*>(id->bytes), id->size);
  }
  return ids;
}

// A missing info, 0 or a negative number gives 40; 25 stays 25; 5000 becomes 1000.
std::int32_t requestedMaximum(const SearchInfo* info) {
  if (info == nullptr || info->maximumDocuments <= 0)
    return kDefaultMaximumDocuments;
  return std::min(info->maximumDocuments, kMaxDocumentsCap);
}

/// The response with the first count headers, if it fits.
std::optional<ResponseBody> encodeFirst(const Headers& headers, std::size_t count, std::int32_t resultCount,
                                        const AnyBuffer* referenceId, std::int32_t limit) {
  std::vector<DocumentHeader*> list;
  for (std::size_t i = 0; i < count; ++i)
    list.push_back(&headers[i]->header);
  list.push_back(nullptr);
  SearchResponseInfo info = emptyResponseInfo();
  // With count 0 the field is left null instead of pointing at a list that holds only its
  // terminator.
  info.headers = count > 0 ? list.data() : nullptr;
  const SearchResponse response =
      searchResponseView(1, resultCount, static_cast<std::int32_t>(count), referenceId, &info);
  return encodeSearchResponseWithin(response, limit);
}

/// The response with as many headers as fit (the count is monotone in size,
/// so a binary search finds the largest).
std::optional<ResponseBody> encodeFitting(const Headers& headers, std::int32_t resultCount,
                                          const AnyBuffer* referenceId, std::int32_t limit, std::int32_t& sent) {
  std::size_t count = headers.size();
  auto body = encodeFirst(headers, count, resultCount, referenceId, limit);
  if (!body) {
    // With 40 headers of which 13 fit, the probes are 20 (no), 10 (yes), 15 (no), 12 (yes), 13
    // (yes) and 14 (no), which leaves low at 13.
    std::size_t low = 0, high = headers.size();  // low fits or is 0; high does not fit
    while (high - low > 1) {
      const std::size_t middle = low + (high - low) / 2;
      if (encodeFirst(headers, middle, resultCount, referenceId, limit))
        low = middle;
      else
        high = middle;
    }
    count = low;
    // The probes keep only their verdict, so the chosen count is encoded again. If low stayed 0,
    // this is the first try without headers, and it may fail too.
    body = encodeFirst(headers, count, resultCount, referenceId, limit);
  }
  sent = body ? static_cast<std::int32_t>(count) : 0;
  return body;
}

}  // namespace

std::optional<ResponseBody> answerSearch(SearchableDatabase& database, const SearchInfo* info,
                                         const AnyBuffer* referenceId, std::int32_t limit, RequestSummary& summary) {
  const std::string question = info != nullptr && info->questionWords != nullptr ? info->questionWords : "";
  summary.words = question;
  std::string error;
  auto ranked =
      database.search(question, relevantIds(info), static_cast<std::size_t>(requestedMaximum(info)), error);
  if (!ranked) {
    summary.diagnostic = "Cannot search database: " + database.name();
    summary.detail = error;
    return diagnosticResponse(kSearchFailedCode, summary.diagnostic, referenceId, limit);
  }
  Headers headers;
  // The strings are moved out of the ranked records, so afterwards only the number of records in
  // ranked may be relied on.
  for (ScoredDocument& scored : *ranked) {
    DocumentRecord& document = scored.record;
    addHeader(headers, std::move(document.id), std::move(document.headline), std::move(document.type), scored.score,
              document.size());
  }
  if (headers.empty()) {
    // The same cap as in the retrieval of the catalogue, so the length announced here matches the
    // size used there.
    const std::size_t catalogueSize = std::min<std::size_t>(database.catalogue().size(), kMaxDocumentSize);
    addHeader(headers, std::string(kCatalogueId), catalogueHeadline(database.name()), "TEXT", 0,
              static_cast<std::int32_t>(catalogueSize));
  }
  // The result count is the number of documents ranked, not of headers: a search without matches
  // reports 0 results yet returns the catalogue's header.
  return encodeFitting(headers, static_cast<std::int32_t>(ranked->size()), referenceId, limit, summary.documents);
}

}  // namespace ferret
