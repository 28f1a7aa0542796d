/*
 * Turns 8-bit text into wide characters in two passes: unicodeText decodes the bytes and replaces
 * control characters, then toDisplayText swaps each character for an ASCII one when the screen is
 * set to kAscii. The screen choice is one static value, read at each conversion, so strings made
 * before setScreenCharacters keep their old form. Both passes give one wide character per decoded
 * character.
 */
#include "desktop/display_text.h"

#include "base/utf8_sequence.h"

namespace ferret {
namespace {

// Code page 437, characters 0x80 to 0xFF.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr wchar_t kReplacement = L'?';

wchar_t screenCharacter(char32_t code, LineBreaks lineBreaks) {
  if (code == '\t')
    return L' ';
  if (code == '\n' && lineBreaks == LineBreaks::kKeep)
    return L'\n';
  // Covers the C0 controls, DEL and the C1 controls 0x80-0x9F, which valid UTF-8 can also encode.
  // Tab and a kept line feed must be tested above, or they would end here as '?'.
  if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0))
    return kReplacement;
  return static_cast<wchar_t>(code);
}

}  // namespace

wchar_t pcCharacter(unsigned char byte) {
  if (byte < 0x80)
    return static_cast<wchar_t>(byte);
  // Byte 0xB2 (178) takes entry 50, U+2593.
  return static_cast<wchar_t>(kUpperHalf[byte - 0x80]);
}

namespace {

ScreenCharacters& currentScreenCharacters() {
  // Chosen once for the terminal at start-up and read by every widget's
  // draw callback: one choice per program.
  static ScreenCharacters characters = ScreenCharacters::kUnicode;
  return characters;
}

// Latin-1 0xC0-0xFF without their accents.
constexpr std::wstring_view kLatinLetters = L"AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";

// Light, heavy, dashed and double lines keep their direction; corners, tees, crossings and the
// rest of the block become '+'.
wchar_t boxStandIn(wchar_t c) {
  switch (c) {
    case L'\u2500': case L'\u2501': case L'\u2504': case L'\u2505': case L'\u2508': case L'\u2509':
    case L'\u254C': case L'\u254D': case L'\u2550':
      return L'-';
    case L'\u2502': case L'\u2503': case L'\u2506': case L'\u2507': case L'\u250A': case L'\u250B':
    case L'\u254E': case L'\u254F': case L'\u2551':
      return L'|';
    default:
      return L'+';
  }
}

wchar_t symbolStandIn(wchar_t c) {
  switch (c) {
    case L'\u00A0': return L' ';
    case L'\u00AB': case L'\u2039': case L'\u2190': case L'\u25C0': case L'\u25C4': return L'<';
    case L'\u00BB': case L'\u203A': case L'\u2192': case L'\u25B6': case L'\u25BA': return L'>';
    case L'\u2191': case L'\u25B2': return L'^';
    case L'\u2193': case L'\u25BC': return L'v';
    case L'\u00B7': case L'\u2026': return L'.';
    case L'\u00B0': return L'o';
    case L'\u00B1': return L'+';
    case L'\u2018': case L'\u2019': return L'\'';
    case L'\u201C': case L'\u201D': return L'"';
    case L'\u2013': case L'\u2014': return L'-';
    case L'\u2022': case L'\u25CF': return L'*';
    case L'\u2261': return L'=';
    default: return L'?';
  }
}

// text as wide characters, before any stand-ins.
std::wstring unicodeText(std::string_view text, LineBreaks lineBreaks) {
  std::wstring result;
  // A character takes at least one byte, so the byte count is an upper bound for either decoding.
  result.reserve(text.size());
  // The choice is made for the whole text: one malformed sequence sends every byte through the
  // code page 437 branch.
  if (isUtf8Text(text)) {
    char32_t code = 0;
    for (std::size_t i = 0; i < text.size();) {
      i += utf8SequenceAt(text, i, code);
      result += screenCharacter(code, lineBreaks);
    }
    return result;
  }
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up skip screenCharacter, since the table holds nothing below U+00A0 and so
    // no control character.
    result += byte < 0x80 ? screenCharacter(byte, lineBreaks) : pcCharacter(byte);
  }
  return result;
}

}  // namespace

void setScreenCharacters(ScreenCharacters characters) {
  currentScreenCharacters() = characters;
}

ScreenCharacters screenCharacters() {
  return currentScreenCharacters();
}

wchar_t asciiStandIn(wchar_t c) {
  if (c >= 0 && c < 0x80)
    return c;
  // One letter for one character, so the width stays: 0xE9 takes entry 41, 'e', and 0xC6 becomes a
  // single 'A'.
  if (c >= 0xC0 && c <= 0xFF)
    return kLatinLetters[static_cast<std::size_t>(c - 0xC0)];
  if (c >= 0x2500 && c <= 0x257F)
    return boxStandIn(c);
  if (c >= 0x2580 && c <= 0x259F)
    return L'#';
  // Receives what the ranges above left over, including 0x80-0xBF, and answers '?' for characters
  // it does not list.
  return symbolStandIn(c);
}

wchar_t desktopPattern() {
  return screenCharacters() == ScreenCharacters::kUnicode ? L'\u2591' : L'\u2592';
}

std::wstring toDisplayText(std::string_view text, LineBreaks lineBreaks) {
  // In kAscii mode a lone byte 0xC4 is first decoded to U+2500 and then becomes '-'; kept line
  // feeds are ASCII and pass unchanged.
  std::wstring result = unicodeText(text, lineBreaks);
  if (screenCharacters() == ScreenCharacters::kAscii)
    for (wchar_t& c : result)
      c = asciiStandIn(c);
  return result;
}


}  // namespace ferret
