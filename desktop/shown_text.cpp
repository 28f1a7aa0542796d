/*
 * Splits a text into characters and records the source bytes of each in step with what is shown.
 * bytesFor() then matches the edited line from both ends and encodes just the middle anew.
 */
#include "desktop/shown_text.h"

#include <algorithm>
#include <cstdint>

#include "base/utf8_sequence.h"
#include "desktop/display_text.h"

namespace ferret {

ShownText::ShownText(std::string_view bytes) {
  const bool utf8 = isUtf8Text(bytes);
  char32_t code = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = utf8 ? utf8SequenceAt(bytes, i, code) : 1;
    const std::string_view character = bytes.substr(i, length);
    // A single byte of 0x80 or above is no valid UTF-8, so it shows as code
    // page 437 just as it does inside the whole text.
    const std::wstring shown = toDisplayText(character);
    for (std::size_t k = 0; k < shown.size(); ++k) {
      shown_ += shown[k];
      // When one character shows as several wide ones, the first carries all its bytes and the
      // rest carry none, so joining the entries does not repeat them.
      bytes_.emplace_back(k == 0 ? std::string(character) : std::string());
    }
    i += length;
  }
}

std::string ShownText::bytesFor(std::wstring_view edited) const {
  const std::size_t shorter = std::min(shown_.size(), edited.size());
  std::size_t front = 0;
  while (front < shorter && shown_[front] == edited[front])
    ++front;
  std::size_t back = 0;
  // The limit keeps the two matches from overlapping: "aa" edited to "aaa" gives front 2 and back
  // 0, and one new 'a' is encoded.
  while (back < shorter - front && shown_[shown_.size() - 1 - back] == edited[edited.size() - 1 - back])
    ++back;
  std::string result;
  for (std::size_t i = 0; i < front; ++i)
    result += bytes_[i];
  for (std::size_t i = front; i < edited.size() - back; ++i)
    result += utf8Of(static_cast<char32_t>(edited[i]));
  for (std::size_t i = shown_.size() - back; i < shown_.size(); ++i)
    result += bytes_[i];
  return result;
}

}  // namespace ferret
