/*
 * Turns the relevant entries into a null-terminated array of whole-document references. The
 * constructor copies each id and type, so the list does not depend on the entries afterwards, and
 * the destructor releases the references.
 */
#include "question/feedback_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/checked_memory.h"
#include "protocol/any_buffer.h"

namespace ferret {
namespace {

DocumentReference* referenceOf(const ResultEntry& entry) {
  const std::uint32_t size = std::min<std::uint32_t>(entry.documentId->size, kFeedbackIdLimit);
  // Asks for at least one byte, so an empty id still gets a real block, which buildAny receives
  // with size 0.
  auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(std::max<std::uint32_t>(size, 1)));
  if (size > 0)
    std::memcpy(bytes, entry.documentId->bytes, size);
  DocumentId* id = buildAny(size, bytes);
  const std::string type = entry.type.substr(0, kFeedbackTypeLimit);
  return buildDocumentReference(id, duplicateString(type.c_str()), kWholeDocument, 0, 0);
}

}  // namespace

FeedbackList::FeedbackList(const TEntryCollection& relevant) {
  const std::size_t count = std::min(relevant.count(), kFeedbackLimit);
  references_.reserve(count + 1);
  for (std::size_t i = 0; i < count; ++i)
    references_.push_back(referenceOf(relevant.at(i)));
  references_.push_back(nullptr);
}

FeedbackList::~FeedbackList() {
  for (DocumentReference* reference : references_)
    releaseDocumentReference(reference);
}

}  // namespace ferret
