#pragma once
// The one conversion of 8-bit program text into what the screen shows.
//
// Texts from files, servers and the program's own tables are 8-bit. Text
// that is valid UTF-8 is taken as UTF-8; any other text is taken as the PC
// character set (code page 437), so character 240 shows as the triple bar
// and 178 as the dark shade. Control characters never reach the terminal:
// a tab becomes a blank, a line feed is kept only where the caller allows
// line breaks, and every other control character becomes '?'.
//
// A terminal in a locale that is not UTF-8 shows only ASCII and its own
// line-drawing set (which the toolkit draws frames with). For such a screen
// (setScreenCharacters(kAscii), done once at start-up) the conversion gives
// ASCII only: letters with accents lose them, line-drawing and block
// characters of the text become '-', '|', '+' and '#', and whatever else has
// no stand-in becomes '?'. Every character still takes one column.

#include <string>
#include <string_view>

namespace ferret {

/// Whether line feeds are kept by toDisplayText.
enum class LineBreaks { kReplace, kKeep };

/// The Unicode character of a byte of the PC character set (code page 437),
/// for bytes 0x20-0xFF; lower bytes give themselves.
wchar_t pcCharacter(unsigned char byte);

/// text as wide characters for the screen (see the top of this header).
std::wstring toDisplayText(std::string_view text, LineBreaks lineBreaks = LineBreaks::kReplace);

/// What the terminal can show: every Unicode character, or ASCII and its
/// line-drawing set.
enum class ScreenCharacters { kUnicode, kAscii };

/// Sets what the terminal shows (kUnicode until set).
void setScreenCharacters(ScreenCharacters characters);
ScreenCharacters screenCharacters();

/// The ASCII stand-in for c (c itself when it is ASCII).
wchar_t asciiStandIn(wchar_t c);

/// The desktop's background: the light shade, or on a screen without
/// Unicode the checkerboard of the terminal's line-drawing set.
wchar_t desktopPattern();

}  // namespace ferret
