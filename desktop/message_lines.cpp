#include "desktop/message_lines.h"

namespace ferret {
namespace {

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where a line longer than width is broken: at a blank right after width
// bytes, after the last blank or '/' that fits, else at width, moved back to the start of a UTF-8 sequence.
std::size_t breakPoint(std::string_view line, std::size_t width) {
  if (line[width] == ' ')
    return width;
  for (std::size_t at = width; at > 0; --at) {
    const char c = line[at - 1];
    if (c == ' ' || c == '/')
      return at;
  }
  std::size_t at = width;
  while (at > 1 && isContinuationByte(line[at]) && width - at < 3)
    --at;
  return isContinuationByte(line[at]) ? width : at;
}

void appendWrapped(std::string& out, std::string_view line, std::size_t width) {
  while (line.size() > width) {
    const std::size_t at = breakPoint(line, width);
    std::string_view piece = line.substr(0, at);
    if (!piece.empty() && piece.back() == ' ')
      piece.remove_suffix(1);
    out.append(piece);
    out.push_back('\n');
    line.remove_prefix(at);
    if (!line.empty() && line.front() == ' ')
      line.remove_prefix(1);
  }
  out.append(line);
}

// The box's frame and margins beside its longest line.
constexpr std::size_t kBoxMargin = 8;
constexpr std::size_t kNarrowestLine = 20;

}  // namespace

std::string fitMessageToScreen(std::string_view text, std::size_t columns) {
  return wrapMessageText(text, columns > kBoxMargin + kNarrowestLine ? columns - kBoxMargin : kNarrowestLine);
}

std::string wrapMessageText(std::string_view text, std::size_t width) {
  if (width == 0)
    width = 1;
  std::string out;
  for (;;) {
    const std::size_t end = text.find('\n');
    appendWrapped(out, text.substr(0, end), width);
    if (end == std::string_view::npos)
      return out;
    out.push_back('\n');
    text.remove_prefix(end + 1);
  }
}

}  // namespace ferret
