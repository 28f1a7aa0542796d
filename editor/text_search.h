#pragma once
// Finding a text in a TextDocument, forwards from an offset.
//
// Without case sensitivity ASCII letters match either case (other bytes only
// themselves: their meaning depends on the text's character set). A whole
// word match is one with no word byte (TextDocument::isWordByte) just before
// or just after it. The search runs over the gap buffer's pieces directly,
// so a search of a large text neither copies it nor moves the gap.

#include <cstddef>
#include <optional>
#include <string_view>

#include "editor/text_document.h"

namespace ferret {

/// How a text is looked for.
struct SearchOptions {
  bool caseSensitive = false;
  bool wholeWords = false;
};

/// The first occurrence of pattern that starts at or after from; none when
/// there is none or pattern is empty.
std::optional<TextRange> findForward(const TextDocument& document, std::size_t from, std::string_view pattern,
                                     SearchOptions options);

}  // namespace ferret
