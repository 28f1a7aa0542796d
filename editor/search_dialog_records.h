#pragma once
// The records the Find and Replace dialogs exchange, and how they meet the
// shared search state.
//
// FindDialogRecord:    the text to look for (an 80-byte buffer holding up
//                      to 79 characters and a NUL), the option bits (16).
// ReplaceDialogRecord: find text (80 bytes), replacement text (80 bytes),
//                      options (16 bits).
// The option bits are the dialogs' check boxes in order: bit 0 case
// sensitive, bit 1 whole words only, and for Replace bit 2 prompt on
// replace, bit 3 replace all (editor/search_replace.h names them). The
// shared state's flag word adds kSearchDoReplace while the last operation
// was a replacement; the dialogs never show that bit.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/search_replace.h"

namespace ferret {

/// Room for one text of a search record, its terminating zero included.
inline constexpr std::size_t kSearchTextSize = 80;
/// The most characters (bytes) a search text holds.
inline constexpr std::size_t kSearchTextLimit = kSearchTextSize - 1;

/// The Find dialog's data.
struct FindDialogRecord {
  char find[kSearchTextSize] = {};
  std::uint16_t options = 0;
};

/// The Replace dialog's data.
struct ReplaceDialogRecord {
  char find[kSearchTextSize] = {};
  char replace[kSearchTextSize] = {};
  std::uint16_t options = 0;
};

/// Copies text into a record's field, cut to kSearchTextLimit bytes (never
/// inside a UTF-8 sequence), zero-terminated.
void setSearchText(char (&field)[kSearchTextSize], std::string_view text);

/// A record's field as text (up to its zero, or the whole field).
std::string_view searchText(const char (&field)[kSearchTextSize]);

/// The records filled from the shared state, for the dialogs to start from.
FindDialogRecord findRecordFrom(const SearchState& state);
ReplaceDialogRecord replaceRecordFrom(const SearchState& state);

/// An accepted Find: the find text is stored, the flags take its two options
/// and lose kSearchDoReplace; the replacement text and the Replace dialog's
/// own options are kept.
void storeFindRecord(const FindDialogRecord& record, SearchState& state);
/// An accepted Replace: both texts are stored, the flags become its options
/// with kSearchDoReplace.
void storeReplaceRecord(const ReplaceDialogRecord& record, SearchState& state);

}  // namespace ferret
