/*
 * Builds, releases, encodes and decodes the SearchInfo record, which travels as one compound field
 * holding tagged inner fields. Decoding peeks at each tag, lets the matching decoder fill a draft
 * record, and hands the draft over only when the whole field has been read. A null position means
 * failure throughout and ends the decoding loop.
 */
#include "app/base/checked_memory.h"
#include "protocol/wais_info_records.h"
#include "protocol/wais_tags.h"

namespace ferret {
namespace {

// The peeked tag is signed and the tag constants are unsigned, so the constant is cast before
// comparing.
bool tagIs(std::int32_t tag, std::uint32_t expected) {
  return tag == static_cast<std::int32_t>(expected);
}

// A text sent twice keeps the later one; the earlier is freed, not leaked.
const std::uint8_t* decodeText(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  // Decoding goes into a local first, so a failure leaves the earlier text in place for the
  // draft's release.
  char* decoded = nullptr;
  position = decodeStringField(decoded, position, end);
  if (position != nullptr) {
    releaseMemory(text);
    text = decoded;
  }
  return position;
}

const std::uint8_t* decodeReference(SearchInfo* info, const std::uint8_t* position, const std::uint8_t* end) {
  DocumentReference* reference = nullptr;
  position = decodeDocumentReference(reference, position, end);
  if (position != nullptr)
    info->references = appendToList(info->references, reference);
  return position;
}

// Fields are accepted in whatever order they arrive. An unknown tag returns null, which makes
// decodeSearchInfo give up the whole record.
const std::uint8_t* decodeSearchField(SearchInfo* info, const std::uint8_t* position, const std::uint8_t* end) {
  const std::int32_t tag = peekTag(position, end);
  if (tagIs(tag, tags::kQuestionWords))
    return decodeText(info->questionWords, position, end);
  // A reference may open with either tag; both lead to the same decoder.
  if (tagIs(tag, tags::kChunkDocumentId) || tagIs(tag, tags::kDocumentId))
    return decodeReference(info, position, end);
  if (tagIs(tag, tags::kSearchInfoUnused))
    return skipField(position, end);
  if (tagIs(tag, tags::kSearchInfoNumber))
    return decodeNumberField(info->number, position, end);
  if (tagIs(tag, tags::kSearchInfoFirstText))
    return decodeText(info->firstText, position, end);
  if (tagIs(tag, tags::kSearchInfoSecondText))
    return decodeText(info->secondText, position, end);
  if (tagIs(tag, tags::kMaximumDocuments))
    return decodeNumberField(info->maximumDocuments, position, end);
  return nullptr;
}

std::uint8_t* encodeSearchFields(const SearchInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  position = encodeStringField(info->questionWords, tags::kQuestionWords, position, spaceLeft);
  // The lambda captures position by reference, so each reference is written where the previous one
  // ended.
  forEachInList(info->references, [&](const DocumentReference* reference) {
    position = encodeDocumentReference(reference, position, spaceLeft);
  });
  position = encodeNumberField(info->number, tags::kSearchInfoNumber, position, spaceLeft);
  position = encodeStringField(info->firstText, tags::kSearchInfoFirstText, position, spaceLeft);
  position = encodeStringField(info->secondText, tags::kSearchInfoSecondText, position, spaceLeft);
  return encodeNumberField(info->maximumDocuments, tags::kMaximumDocuments, position, spaceLeft);
}

}  // namespace

// Stores the pointers as given, without copying; releaseSearchInfo later frees the texts, the
// references and their list.
SearchInfo* buildSearchInfo(char* questionWords, DocumentReference** references, std::int32_t number,
                            char* firstText, char* secondText, std::int32_t maximumDocuments) {
  auto* info = static_cast<SearchInfo*>(checkedAlloc(sizeof(SearchInfo)));
  info->questionWords = questionWords;
  info->references = references;
  info->number = number;
  info->firstText = firstText;
  info->secondText = secondText;
  info->maximumDocuments = maximumDocuments;
  return info;
}

void releaseSearchInfo(SearchInfo* info) {
  if (info == nullptr)
    return;
  releaseMemory(info->questionWords);
  forEachInList(info->references, releaseDocumentReference);
  releaseMemory(info->references);
  releaseMemory(info->firstText);
  releaseMemory(info->secondText);
  releaseSearchInfoShell(info);
}

// Frees the record alone and leaves its members alive, for a caller that still uses them.
void releaseSearchInfoShell(SearchInfo* info) {
  releaseMemory(info);
}

std::uint8_t* encodeSearchInfo(const SearchInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  // A missing record writes nothing and is no error, so the position comes back unchanged.
  if (info == nullptr)
    return position;
  std::uint8_t* const start = position;
  int reserve = 0;
  position = reserveCompoundField(tags::kWaisInformation, kSearchInfoMaximum, start, spaceLeft, reserve);
  position = encodeSearchFields(info, position, spaceLeft);
  if (position == nullptr)
    return nullptr;
  // The size is measured from start, before the reserved header, and not from the first inner
  // field. The same reserve value has to reach both the reserving and the closing call.
  return closeCompoundField(tags::kWaisInformation, static_cast<std::int32_t>(position - start), reserve, start,
                            spaceLeft);
}

const std::uint8_t* decodeSearchInfo(SearchInfo*& info, const std::uint8_t* position, const std::uint8_t* end) {
  info = nullptr;
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  position = decodeFieldHeader(tag, length, position, end);
  if (position == nullptr)
    return nullptr;
  const std::uint8_t* const fieldEnd = position + length;
  // Numbers begin as kAbsentNumber and pointers as null, so fields that never arrive stay
  // recognisable as absent. A field of length 0 skips the loop and yields just this draft.
  SearchInfo* draft = buildSearchInfo(nullptr, nullptr, kAbsentNumber, nullptr, nullptr, kAbsentNumber);
  while (position != nullptr && position < fieldEnd)
    position = decodeSearchField(draft, position, fieldEnd);
  if (position == nullptr) {
    // Frees the texts and references gathered before the failing field; info is still null from
    // the start of the call.
    releaseSearchInfo(draft);
    return nullptr;
  }
  info = draft;
  return position;
}

}  // namespace ferret
