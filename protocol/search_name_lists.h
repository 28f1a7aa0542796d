#pragma once
// The two name lists of a SearchRequest travel as single joined texts.
//
//   database names (tag 18):     a 0x1F b 0x1F c
//   element set names (tag 19):  pairs (database name, element set name):
//                                d1 0x1F s1 0x1E d2 0x1F s2 ...; a list of
//                                one entry x is 0x1F x (an element set name
//                                for no particular database).
//
// A null or empty list has no text (the field is left out). An unpaired last
// entry of a longer element set list is written with an empty element set
// name. Reading, a text 0x1F x without further separators is the one-entry
// list x; every other text is split at both separators.

#include <optional>
#include <string>

namespace ferret {

inline constexpr char kNameSeparator = 0x1F;
inline constexpr char kPairSeparator = 0x1E;

std::optional<std::string> joinDatabaseNames(const char* const* names);
std::optional<std::string> joinElementSetNames(const char* const* names);
/// A new list; null for a null text.
char** splitDatabaseNames(const char* text);
/// A new list; null for a null text.
char** splitElementSetNames(const char* text);

}  // namespace ferret
