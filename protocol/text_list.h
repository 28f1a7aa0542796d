#pragma once
// Null-terminated lists of owned texts (database names, element set names,
// document types), and the joined form in which some of them travel.

#include <string>
#include <string_view>

namespace ferret {

/// A new list with a copy of every text; null gives null.
char** copyTextList(const char* const* texts);
/// Frees every text and the list; null is ignored.
void releaseTextList(char** texts);
/// The texts of text between the separator bytes, as a new list of at least
/// one element (an empty text gives one empty element).
char** splitTextList(std::string_view text, std::string_view separators);

}  // namespace ferret
