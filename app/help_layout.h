#pragma once
// A help topic laid out for a window of a given width.
//
// The topic's title comes first (wrapped like a paragraph) followed by an
// empty line, unless the title is empty; the topic's text follows:
// paragraphs wrapped at blanks (a word longer than the width goes on over
// the next line), verbatim lines as they stand when they fit and otherwise
// wrapped with the continuation under the line's last text column, trailing
// empty lines dropped. Cross-references are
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

/// selected (a link index, or -1) if it shows in layout, else the first link
/// that shows, else -1. A link shows when it has a span: a reference of blanks
/// only may have none once the text is wrapped anew.
int keptSelection(const HelpLayout& layout, int selected);

/// The link that Tab (forward) or Shift-Tab selects after selected: the next
/// one that shows, going round; -1 when none shows.
int nextShownLink(const HelpLayout& layout, int selected, bool forward);

/// topic laid out for width (at least 1) columns.
HelpLayout layoutHelpTopic(const HelpTopic& topic, std::size_t width);

/// The text shown when the help file has no topic for a context.
inline constexpr const wchar_t* kNoHelpText = L"No help available in this context.";

/// A one-line layout of text (the no-help text).
HelpLayout layoutHelpMessage(const std::wstring& text, std::size_t width);

/// The outer size of the help window on a desktop of the given size.
struct HelpWindowSize {
  std::size_t width = 0;
  std::size_t height = 0;
  bool operator==(const HelpWindowSize&) const = default;
};

/// The help window's frame takes one column on each side.
inline constexpr std::size_t kHelpFrameColumns = 2;

/// The help window for a desktop of width x height: 80 columns (the whole
/// width of a narrower desktop), growing to three quarters of a wider one up
/// to 100 columns; 20 rows, growing likewise up to 40; never larger than the
/// desktop.
HelpWindowSize helpWindowSize(std::size_t desktopWidth, std::size_t desktopHeight);

/// The columns of text inside a help window of windowWidth.
std::size_t helpTextWidth(std::size_t windowWidth);

}  // namespace ferret
