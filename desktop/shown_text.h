#pragma once
// An 8-bit text shown in an input line, and the bytes it stands for again.
//
// The screen shows a text through the one display conversion
// (desktop/display_text.h): code page 437 becomes Unicode, a tab a blank, a
// control character '?', and on an ASCII screen an accented letter loses
// its accent. Read back as the screen has it, the text would come back
// changed. A ShownText keeps, for each character shown, the bytes it came
// from. What the user leaves alone at the start and at the end of the line
// gives back those very bytes; only what lies between, the part that was
// typed, is taken from the screen (as UTF-8, the encoding of typed text).
//
// Usage (an input line):
//   ShownText shown(bytes);  line.setText(shown.shown());
//   ... the user edits ...
//   std::string back = shown.bytesFor(line's text);  // == bytes if untouched

#include <string>
#include <string_view>
#include <vector>

namespace ferret {

/// A text as shown, with the bytes behind each shown character.
class ShownText {
 public:
  ShownText() = default;
  explicit ShownText(std::string_view bytes);

  /// What the screen shows: one wide character per character of the text.
  const std::wstring& shown() const { return shown_; }
  /// The bytes that edited (the line's text now) stands for (see the top).
  std::string bytesFor(std::wstring_view edited) const;

 private:
  std::wstring shown_;
  std::vector<std::string> bytes_;  // bytes_[i]: the bytes behind shown_[i]
};


}  // namespace ferret
