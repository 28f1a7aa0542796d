#pragma once
// Texts with a hotkey letter between tildes ("~F~ile", "~N~ame").
//
// The program's tables write the hotkey letter of a menu item, a label or a
// button between tildes; the toolkit marks it with a '&' in front instead.

#include <cstddef>
#include <string>
#include <string_view>

namespace ferret {

/// "~F~ile" -> "&File": the toolkit marks the hotkey with '&'. A literal '&'
/// is doubled so that it is not taken for a hotkey mark.
std::string hotkeyMarkup(std::string_view tildeText);

/// Number of columns a tilde text occupies once drawn (tildes take none).
std::size_t visibleLength(std::string_view tildeText);

}  // namespace ferret
