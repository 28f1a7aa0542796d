#pragma once
// The relevance feedback sent with a search: one DocumentReference per
// relevant document, in the order the documents were marked.
//
// Each reference holds the document id cut to kFeedbackIdLimit bytes, the
// type cut to kFeedbackTypeLimit characters, and chunk type 0 (the whole
// document, no range). Only the first kFeedbackLimit relevant documents are
// carried; Relate refuses more, but a question file may hold more.
//
// Usage: FeedbackList feedback(data.relevantEntries);
//        searchSource(maxDocs, feedback.count(), feedback.references());

#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/wais_info_records.h"
#include "question/result_collections.h"

namespace ferret {

/// Most relevant documents carried by one search.
inline constexpr std::size_t kFeedbackLimit = 10;
/// Most bytes of a document id carried in a reference.
inline constexpr std::size_t kFeedbackIdLimit = 199;
/// Most characters of a type carried in a reference.
inline constexpr std::size_t kFeedbackTypeLimit = 10;

/// The references of a collection of relevant entries; owns them.
class FeedbackList {
 public:
  explicit FeedbackList(const TEntryCollection& relevant);
  ~FeedbackList();
  FeedbackList(const FeedbackList&) = delete;
  FeedbackList& operator=(const FeedbackList&) = delete;

  /// Number of references.
  std::int16_t count() const { return static_cast<std::int16_t>(references_.size() - 1); }
  /// The null-terminated list; null when it is empty.
  DocumentReference** references() { return count() == 0 ? nullptr : references_.data(); }

 private:
  std::vector<DocumentReference*> references_;  // ends with a null
};

}  // namespace ferret
