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

  void addParagraph(const std::vector<Cell>& cells) {
    std::size_t start = 0;
    while (start < cells.size()) {
      while (start < cells.size() && cells[start].character == L' ')
        ++start;  // a wrapped line does not begin with blanks
      if (start == cells.size())
        break;
      std::size_t end = std::min(start + width_, cells.size());
      if (end < cells.size() && cells[end].character != L' ') {
        std::size_t blank = end;
        while (blank > start && cells[blank - 1].character != L' ')
          --blank;
        if (blank > start)
          end = blank;  // otherwise the word is longer than the line and is cut
      }
      std::size_t last = end;
      while (last > start && cells[last - 1].character == L' ')
        --last;
      addLine(std::vector<Cell>(cells.begin() + static_cast<std::ptrdiff_t>(start),
                                cells.begin() + static_cast<std::ptrdiff_t>(last)));
      start = end;
    }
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
        builder.addLine(cellsOf(builder, block.runs));
        break;
      case HelpBlock::Kind::kParagraph:
        builder.addParagraph(cellsOf(builder, block.runs));
        break;
    }
  }
  return builder.finish();
}

HelpLayout layoutHelpMessage(const std::wstring& text, std::size_t width) {
  Builder builder(width);
  builder.addParagraph(plainCells(text));
  return builder.finish();
}

}  // namespace ferret
