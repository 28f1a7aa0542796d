/*
 * Carries search settings between the shared SearchState and the fixed-size records the dialogs
 * edit. Going in, texts are cut to fit the field and the flags are masked to the bits the dialog
 * shows. Coming back, the fields become strings and the options go into the flag word, where
 * kSearchDoReplace tells runSearch whether to replace.
 */
#include "editor/search_dialog_records.h"

#include <algorithm>
#include <cstring>

namespace ferret {
namespace {

constexpr std::uint16_t kFindOptions = kSearchCaseSensitive | kSearchWholeWords;
constexpr std::uint16_t kReplaceOptions = kFindOptions | kSearchPromptOnReplace | kSearchReplaceAll;

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void setSearchText(char (&field)[kSearchTextSize], std::string_view text) {
  std::size_t length = std::min(text.size(), kSearchTextLimit);
  // Cutting inside a UTF-8 sequence would leave a broken character behind.
  if (length < text.size())
    while (length > 0 && isContinuationByte(text[length]))
      --length;
  std::memcpy(field, text.data(), length);
  std::fill(field + length, field + kSearchTextSize, '\0');
}

std::string_view searchText(const char (&field)[kSearchTextSize]) {
  // The search is bounded, so a field without a zero gives all 80 bytes. The view points into the
  // field and must not outlive it.
  const void* zero = std::memchr(field, '\0', kSearchTextSize);
  const std::size_t length = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - field)
                                             : kSearchTextSize;
  return {field, length};
}

FindDialogRecord findRecordFrom(const SearchState& state) {
  FindDialogRecord record;
  setSearchText(record.find, state.findText);
  record.options = state.flags & kFindOptions;
  return record;
}

ReplaceDialogRecord replaceRecordFrom(const SearchState& state) {
  ReplaceDialogRecord record;
  setSearchText(record.find, state.findText);
  setSearchText(record.replace, state.replaceText);
  record.options = state.flags & kReplaceOptions;
  return record;
}

void storeFindRecord(const FindDialogRecord& record, SearchState& state) {
  state.findText = std::string(searchText(record.find));
  // The Find dialog shows only the first two options: the Replace dialog's
  // own two stay as they were for the next Replace.
  const auto kept = static_cast<std::uint16_t>(state.flags & ~(kFindOptions | kSearchDoReplace));
  // With flags 0x1D and record options 0x02, kept is 0x0C and the result 0x0E.
  state.flags = static_cast<std::uint16_t>(kept | (record.options & kFindOptions));
}

void storeReplaceRecord(const ReplaceDialogRecord& record, SearchState& state) {
  state.findText = std::string(searchText(record.find));
  state.replaceText = std::string(searchText(record.replace));
  state.flags = static_cast<std::uint16_t>(record.options | kSearchDoReplace);
}

}  // namespace ferret
