/*
 * Picks the one-line headline of a document from its first bytes, or from its file name when they
 * yield nothing. Each candidate goes through cleanHeadlineText, and one that comes out empty gives
 * way to the next. utf8Boundary keeps the length limit from cutting a character in two.
 */
#include "server/index/headline.h"

#include <algorithm>

#include "server/index/markup_text.h"

namespace ferret {
namespace {

// Takes an unsigned byte: as a negative char, the bytes of UTF-8 sequences would count as control
// bytes.
bool isBlankOrControl(unsigned char byte) { return byte <= 0x20 || byte == 0x7F; }

std::string firstNonEmptyLine(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string cleaned = cleanHeadlineText(text.substr(start, end - start));
    if (!cleaned.empty())
      return cleaned;
    // "\r\n" yields an empty line between its two bytes, which is passed over like any blank one.
    start = end + 1;
  }
  return {};
}

std::string baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::size_t utf8Boundary(std::string_view text, std::size_t cut) {
  if (cut >= text.size())
    return text.size();
  // Back over the continuation bytes (10xxxxxx) to the start of the
  // sequence that the cut would split; a cut that splits nothing stays.
  const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
  std::size_t start = cut;
  // Goes back three bytes at most, as a sequence has no more than four. With "é" at bytes 99 and
  // 100 and a cut at 100, start stops at 99; 99 + 2 is past the cut, so 99 is returned.
  while (start > 0 && start + 3 > cut && continuation(start))
    --start;
  if (start == cut || continuation(start))
    return cut;  // nothing split, or not UTF-8
  const auto lead = static_cast<unsigned char>(text[start]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return start + length > cut ? start : cut;
}

std::string cleanHeadlineText(std::string_view line) {
  std::string cleaned;
  bool pendingBlank = false;
  for (char c : line) {
    if (isBlankOrControl(static_cast<unsigned char>(c))) {
      // A blank is only remembered here and written before the next visible byte, which drops
      // leading and trailing blanks and collapses runs.
      pendingBlank = !cleaned.empty();
      continue;
    }
    if (pendingBlank)
      cleaned.push_back(' ');
    pendingBlank = false;
    cleaned.push_back(c);
    if (cleaned.size() > kMaxHeadlineLength)
      break;  // one byte past the cut tells whether the cut splits a character
  }
  cleaned.resize(utf8Boundary(cleaned, std::min(cleaned.size(), kMaxHeadlineLength)));
  // The cut can fall right after a blank.
  while (!cleaned.empty() && cleaned.back() == ' ')
    cleaned.pop_back();
  return cleaned;
}

std::string extractHeadline(std::string_view relativePath, const DocumentKind& kind, std::string_view leadingBytes) {
  std::string headline;
  if (kind.markup) {
    if (const auto title = markupTitle(leadingBytes))
      headline = cleanHeadlineText(*title);
    if (headline.empty())
      headline = firstNonEmptyLine(stripMarkup(leadingBytes));
  } else if (kind.text) {
    headline = firstNonEmptyLine(leadingBytes);
  }
  return headline.empty() ? cleanHeadlineText(baseName(relativePath)) : headline;
}

}  // namespace ferret
