#include "app/help_layout.h"

#include <algorithm>

namespace ferret {
namespace {

constexpr int kPlain = -1;

// A character of topic text and the link it belongs to.
struct Cell {
  wchar_t character;
  int link;
};

class Builder {
 public:
  explicit Builder(std::size_t width) : width_(std::max<std::size_t>(width, 1)) {}

  void addLine(const std::vector<Cell>& cells) {
    std::wstring text;
    const std::size_t line = layout_.lines.size();
    for (std::size_t column = 0; column < cells.size() && column < width_; ++column) {
      text += cells[column].character;
      addSpanCell(line, column, cells[column].link);
    }
    layout_.lines.push_back(std::move(text));
  }

  void addParagraph(const std::vector<Cell>& cells) { addWrapped(cells, 0, 0); }

  /// A line shown as it stands when it fits; a longer one is wrapped at
  /// blanks, the first piece keeping its indentation and the others starting
  /// under the line's last column of text (see hangingIndent).
  void addVerbatim(const std::vector<Cell>& cells) {
    if (cells.size() <= width_) {
      addLine(cells);
      return;
    }
    addWrapped(cells, leadingBlanks(cells), hangingIndent(cells));
  }

  int nextLink(HelpContext target) {
    targets_.push_back(target);
    return static_cast<int>(targets_.size() - 1);
  }

  HelpLayout finish() {
    while (layout_.lines.size() > 1 && layout_.lines.back().empty())
      layout_.lines.pop_back();
    layout_.linkCount = targets_.size();
    for (HelpLinkSpan& span : layout_.spans)
      span.target = targets_[span.link];
    return std::move(layout_);
  }

 private:
  /// Wraps cells at blanks: the first line starts with firstKeep blanks
  /// (the indentation of a verbatim line), every later line with indent
  /// blanks; blanks at a break are dropped. A word longer than the room
  /// of a line is cut.
  void addWrapped(const std::vector<Cell>& cells, std::size_t firstKeep, std::size_t indent) {
    std::size_t start = firstKeep;
    bool first = true;
    while (start < cells.size()) {
      while (start < cells.size() && cells[start].character == L' ')
        ++start;  // a wrapped line does not begin with the blanks of the break
      if (start == cells.size())
        break;
      const std::size_t lead = std::min(first ? firstKeep : indent, width_ - 1);
      const std::size_t end = breakAt(cells, start, width_ - lead);
      std::size_t last = end;
      while (last > start && cells[last - 1].character == L' ')
        --last;
      std::vector<Cell> line(lead, Cell{L' ', kPlain});
      line.insert(line.end(), cells.begin() + static_cast<std::ptrdiff_t>(start),
                  cells.begin() + static_cast<std::ptrdiff_t>(last));
      addLine(line);
      start = end;
      first = false;
    }
  }

  /// Where a line of at most room cells that starts at start ends: after the
  /// last blank that lets the next word stay whole, or after room cells.
  static std::size_t breakAt(const std::vector<Cell>& cells, std::size_t start, std::size_t room) {
    const std::size_t end = std::min(start + room, cells.size());
    if (end == cells.size() || cells[end].character == L' ')
      return end;
    std::size_t blank = end;
    while (blank > start && cells[blank - 1].character != L' ')
      --blank;
    return blank > start ? blank : end;
  }

  static std::size_t leadingBlanks(const std::vector<Cell>& cells) {
    std::size_t count = 0;
    while (count < cells.size() && cells[count].character == L' ')
      ++count;
    return count;
  }

  /// The column that continuation lines of a long verbatim line start at:
  /// after the last gap of two or more blanks that begins within the first
  /// line (the text column of a key table), else the line's indentation; an
  /// indent of half the width or more gives way to none.
  std::size_t hangingIndent(const std::vector<Cell>& cells) const {
    std::size_t indent = leadingBlanks(cells);
    for (std::size_t i = indent; i + 2 < cells.size() && i < width_; ++i) {
      if (cells[i].character != L' ' || cells[i + 1].character != L' ')
        continue;
      std::size_t next = i;
      while (next < cells.size() && cells[next].character == L' ')
        ++next;
      if (next < width_)
        indent = next;
      i = next;
    }
    return indent * 2 < width_ ? indent : 0;
  }

  void addSpanCell(std::size_t line, std::size_t column, int link) {
    if (link == kPlain)
      return;
    const auto index = static_cast<std::size_t>(link);
    if (!layout_.spans.empty()) {
      HelpLinkSpan& last = layout_.spans.back();
      if (last.line == line && last.link == index && last.column + last.length == column) {
        ++last.length;
        return;
      }
    }
    layout_.spans.push_back({line, column, 1, index, hcNoContext});
  }

  std::size_t width_;
  HelpLayout layout_;
  std::vector<HelpContext> targets_;
};

std::vector<Cell> cellsOf(Builder& builder, const std::vector<HelpRun>& runs) {
  std::vector<Cell> cells;
  for (const HelpRun& run : runs) {
    const int link = run.target ? builder.nextLink(*run.target) : kPlain;
    for (wchar_t c : run.text)
      cells.push_back({c, link});
  }
  return cells;
}

std::vector<Cell> plainCells(const std::wstring& text) {
  std::vector<Cell> cells;
  for (wchar_t c : text)
    cells.push_back({c, kPlain});
  return cells;
}

}  // namespace

int HelpLayout::linkAt(std::size_t line, std::size_t column) const {
  for (const HelpLinkSpan& span : spans)
    if (span.line == line && column >= span.column && column < span.column + span.length)
      return static_cast<int>(span.link);
  return -1;
}

const HelpLinkSpan* HelpLayout::firstSpan(std::size_t link) const {
  for (const HelpLinkSpan& span : spans)
    if (span.link == link)
      return &span;
  return nullptr;
}

int keptSelection(const HelpLayout& layout, int selected) {
  if (selected >= 0 && layout.firstSpan(static_cast<std::size_t>(selected)) != nullptr)
    return selected;
  return layout.spans.empty() ? -1 : static_cast<int>(layout.spans.front().link);
}

int nextShownLink(const HelpLayout& layout, int selected, bool forward) {
  const auto count = static_cast<int>(layout.linkCount);
  const int from = std::clamp(selected, -1, count - 1);
  for (int step = 1; step <= count; ++step) {
    const int candidate = forward ? (from + step + count) % count : ((from < 0 ? count : from) - step + 2 * count) % count;
    if (layout.firstSpan(static_cast<std::size_t>(candidate)) != nullptr)
      return candidate;
  }
  return -1;
}

HelpContext HelpLayout::target(std::size_t link) const {
  const HelpLinkSpan* span = firstSpan(link);
  return span == nullptr ? hcNoContext : span->target;
}

HelpLayout layoutHelpTopic(const HelpTopic& topic, std::size_t width) {
  Builder builder(width);
  if (!topic.title.empty()) {
    builder.addParagraph(plainCells(topic.title));
    builder.addLine({});
  }
  for (const HelpBlock& block : topic.blocks) {
    switch (block.kind) {
      case HelpBlock::Kind::kEmpty:
        builder.addLine({});
        break;
      case HelpBlock::Kind::kVerbatim:
        builder.addVerbatim(cellsOf(builder, block.runs));
        break;
      case HelpBlock::Kind::kParagraph:
        builder.addParagraph(cellsOf(builder, block.runs));
        break;
    }
  }
  return builder.finish();
}

HelpWindowSize helpWindowSize(std::size_t desktopWidth, std::size_t desktopHeight) {
  constexpr std::size_t kNarrowest = 80, kWidest = 100, kLowest = 20, kHighest = 40;
  const std::size_t width = std::clamp<std::size_t>(desktopWidth * 3 / 4, kNarrowest, kWidest);
  const std::size_t height = std::clamp<std::size_t>(desktopHeight * 3 / 4, kLowest, kHighest);
  return {std::max<std::size_t>(std::min(width, desktopWidth), 1),
          std::max<std::size_t>(std::min(height, desktopHeight), 1)};
}

std::size_t helpTextWidth(std::size_t windowWidth) {
  return windowWidth > kHelpFrameColumns ? windowWidth - kHelpFrameColumns : 1;
}

HelpLayout layoutHelpMessage(const std::wstring& text, std::size_t width) {
  Builder builder(width);
  builder.addParagraph(plainCells(text));
  return builder.finish();
}

}  // namespace ferret
