#pragma once
// A help topic laid out for a window of a given width.
//
// The topic's title comes first (wrapped like a paragraph) followed by an
// empty line, unless the title is empty; the topic's text follows:
// paragraphs wrapped at blanks (a word longer than the width is cut), verbatim
// lines cut at the width, trailing empty lines dropped. Cross-references are
// numbered in reading order; one that is wrapped over two lines gives a span
// on each, with the same index.

#include <cstddef>
#include <string>
#include <vector>

#include "app/help_file.h"

namespace ferret {

/// Where a cross-reference shows on one line.
struct HelpLinkSpan {
  std::size_t line = 0;
  std::size_t column = 0;  // 0-based
  std::size_t length = 0;
  std::size_t link = 0;    // index of the cross-reference in the topic
  HelpContext target = hcNoContext;
  bool operator==(const HelpLinkSpan&) const = default;
};

/// The lines of a topic and where its cross-references lie.
struct HelpLayout {
  std::vector<std::wstring> lines;
  std::vector<HelpLinkSpan> spans;  // in reading order
  std::size_t linkCount = 0;

  /// The link at (line, column), or -1.
  int linkAt(std::size_t line, std::size_t column) const;
  /// The first span of link.
  const HelpLinkSpan* firstSpan(std::size_t link) const;
  /// The target of link.
  HelpContext target(std::size_t link) const;
};

/// topic laid out for width (at least 1) columns.
HelpLayout layoutHelpTopic(const HelpTopic& topic, std::size_t width);

/// The text shown when the help file has no topic for a context.
inline constexpr const wchar_t* kNoHelpText = L"No help available in this context.";

/// A one-line layout of text (the no-help text).
HelpLayout layoutHelpMessage(const std::wstring& text, std::size_t width);

}  // namespace ferret
