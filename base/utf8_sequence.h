#pragma once
// Recognising UTF-8 in 8-bit text the way the screen does: a text that is
// well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF) is shown as UTF-8, any other text byte by byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace ferret {

/// Length of the well-formed UTF-8 sequence at bytes[offset] and its code in
/// code; 0 when none starts there (a stray byte, a cut or malformed sequence).
std::size_t utf8SequenceAt(std::string_view bytes, std::size_t offset, char32_t& code);

/// Whether all of bytes is well-formed UTF-8.
bool isUtf8Text(std::string_view bytes);

/// code as UTF-8; a code that is no Unicode character (a surrogate, or above
/// U+10FFFF) as '?', so the result is always well-formed.
std::string utf8Of(char32_t code);

}  // namespace ferret
