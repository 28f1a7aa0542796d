/*
 * Turns tilde-marked labels into toolkit markup and counts the columns they take.
 */
#include "desktop/hotkey_text.h"

#include <algorithm>

namespace ferret {

std::string hotkeyMarkup(std::string_view tildeText) {
  std::string result;
  bool inHotkey = false;
  for (char c : tildeText) {
    if (c == '~') {
      // An opening tilde emits '&' and a closing one emits nothing, so "~N~ame" becomes "&Name".
      inHotkey = !inHotkey;
      if (inHotkey)
        result += '&';
      continue;
    }
    if (c == '&')
      result += '&';  // "&&" draws one ampersand
    result += c;
  }
  return result;
}

std::size_t visibleLength(std::string_view tildeText) {
  return tildeText.size() - static_cast<std::size_t>(std::count(tildeText.begin(), tildeText.end(), '~'));
}

}  // namespace ferret
