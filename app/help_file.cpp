/*
 * Turns the text of a help file into topics that can be looked up by number. HelpFile::parse cuts
 * the text into lines, checks the first one, and then either starts a topic or hands the line to
 * addTextLine for the current topic. That function sorts lines into blocks, and parseHelpRuns
 * splits their text into plain runs and cross-references.
 */
#include "app/help_file.h"

#include <charconv>
#include <iterator>
#include <sstream>
#include <string>

#include "base/decimal_reader.h"
#include "desktop/display_text.h"

namespace ferret {
namespace {

constexpr std::string_view kTopicKeyword = ".topic";

std::optional<HelpContext> parseContextNumber(std::wstring_view digits) {
  // Nothing but up to five ASCII digits, read as the number they spell.
  if (digits.empty() || digits.size() > 5)
    return std::nullopt;
  std::string narrow;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9')
      return std::nullopt;
    narrow += static_cast<char>(c);
  }
  // Five digits reach 99999, so the range still matters: 65535 is accepted, 65536 is not.
  const std::optional<DecimalNumber> number = readDecimal(narrow, 0, 0xFFFF);
  if (!number || !number->inRange)
    return std::nullopt;
  return static_cast<HelpContext>(number->value);
}

void appendText(std::vector<HelpRun>& runs, std::wstring_view text) {
  if (text.empty())
    return;
  // Neighbouring plain pieces are merged into one run, but a cross-reference is never extended;
  // plain text after it starts a new run.
  if (!runs.empty() && !runs.back().target)
    runs.back().text += text;
  else
    runs.push_back({std::wstring(text), std::nullopt});
}

// Length of the cross-reference "{text|number}" at line[0], and its parts; 0 if none.
std::size_t crossReferenceAt(std::wstring_view line, std::wstring_view& text, HelpContext& target) {
  const std::size_t close = line.find(L'}');
  if (close == std::wstring_view::npos)
    return 0;
  const std::wstring_view inside = line.substr(1, close - 1);
  // The last bar separates the number, so the text may hold bars itself: "{a|b|12}" shows "a|b"
  // and leads to topic 12.
  const std::size_t bar = inside.rfind(L'|');
  // A second '{' inside refuses the match so that the inner brace gets its own chance: "{see
  // {this|5}" becomes the plain text "{see " and a link "this".
  if (bar == std::wstring_view::npos || bar == 0 || inside.find(L'{') != std::wstring_view::npos)
    return 0;
  const std::optional<HelpContext> number = parseContextNumber(inside.substr(bar + 1));
  if (!number)
    return 0;
  text = inside.substr(0, bar);
  target = *number;
  return close + 1;
}

// A ".topic <number> <title>" line, or nullopt.
std::optional<HelpTopic> parseTopicLine(std::string_view line) {
  if (!line.starts_with(kTopicKeyword))
    return std::nullopt;
  std::wstring rest = toDisplayText(line.substr(kTopicKeyword.size()));
  const std::size_t start = rest.find_first_not_of(L' ');
  if (start == 0 || start == std::wstring::npos)
    return std::nullopt;  // ".topicx" or no number
  // Without a title find gives npos, which min turns into the end of the text; the title then
  // stays empty.
  const std::size_t end = std::min(rest.find(L' ', start), rest.size());
  const std::optional<HelpContext> number = parseContextNumber(std::wstring_view(rest).substr(start, end - start));
  if (!number)
    return std::nullopt;
  HelpTopic topic;
  topic.context = *number;
  const std::size_t title = rest.find_first_not_of(L' ', end);
  if (title != std::wstring::npos)
    topic.title = rest.substr(title);
  return topic;
}

void addTextLine(HelpTopic& topic, std::string_view line) {
  if (topic.blocks.size() >= kMaxTopicLines)
    return;
  if (line.empty()) {
    topic.blocks.push_back({HelpBlock::Kind::kEmpty, {}});
    return;
  }
  std::vector<HelpRun> runs = parseHelpRuns(toDisplayText(line));
  if (line.front() == ' ' || line.front() == '\t') {
    topic.blocks.push_back({HelpBlock::Kind::kVerbatim, std::move(runs)});
    return;
  }
  // Only a paragraph that is still the last block is continued; an empty or verbatim block in
  // between makes the next line start a new one.
  if (!topic.blocks.empty() && topic.blocks.back().kind == HelpBlock::Kind::kParagraph) {
    std::vector<HelpRun>& paragraph = topic.blocks.back().runs;
    appendText(paragraph, L" ");
    // Plain pieces go through appendText so that they join the blank just added, while links keep
    // a run of their own.
    for (HelpRun& run : runs) {
      if (run.target)
        paragraph.push_back(std::move(run));
      else
        appendText(paragraph, run.text);
    }
    return;
  }
  topic.blocks.push_back({HelpBlock::Kind::kParagraph, std::move(runs)});
}

std::string_view trimLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  if (line.size() > kMaxHelpLineLength)
    line = line.substr(0, kMaxHelpLineLength);
  // Blanks are removed after the cut, so those left at its end go too. A line of blanks only
  // becomes empty here and therefore ends a paragraph.
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  return line;
}

}  // namespace

std::vector<HelpRun> parseHelpRuns(std::wstring_view line) {
  std::vector<HelpRun> runs;
  // Start of the text not yet put into runs; it is flushed at each '{' and once after the loop.
  // "a{{b{c|7}" gives the run "a{b" and a link "c" to topic 7.
  std::size_t plainStart = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] != L'{') {
      ++at;
      continue;
    }
    appendText(runs, line.substr(plainStart, at - plainStart));
    if (at + 1 < line.size() && line[at + 1] == L'{') {
      appendText(runs, L"{");
      at += 2;
      plainStart = at;
      continue;
    }
    std::wstring_view text;
    HelpContext target = hcNoContext;
    const std::size_t length = crossReferenceAt(line.substr(at), text, target);
    if (length == 0) {
      appendText(runs, L"{");
      // Only the brace is passed over, so the text after it is scanned again and may still hold a
      // cross-reference.
      ++at;
    } else {
      runs.push_back({std::wstring(text), target});
      at += length;
    }
    plainStart = at;
  }
  appendText(runs, line.substr(plainStart));
  return runs;
}

std::optional<HelpFile> HelpFile::parse(std::istream& input) {
  std::string text;
  // One byte more than the limit is requested, so an oversized file is recognised without reading
  // the rest of it.
  text.resize(kMaxHelpFileSize + 1);
  input.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(input.gcount()));
  if (text.size() > kMaxHelpFileSize)
    return std::nullopt;
  return parse(text);
}

std::optional<HelpFile> HelpFile::parse(std::string_view text) {
  if (text.size() > kMaxHelpFileSize)
    return std::nullopt;
  HelpFile file;
  HelpTopic* current = nullptr;
  bool first = true;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view line = trimLineEnd(text.substr(at, end - at));
    at = end + 1;
    if (first) {
      // A UTF-8 byte order mark before the magic text is accepted.
      if (line != kHelpFileMagic && line != std::string("\xEF\xBB\xBF").append(kHelpFileMagic))
        return std::nullopt;
      first = false;
      continue;
    }
    // Skipped before any block is touched, so a comment between two text lines does not split
    // their paragraph.
    if (line.starts_with('#'))
      continue;
    // A ".topic" line without a valid number is not a topic start and falls through as text of the
    // current topic.
    if (std::optional<HelpTopic> topic = parseTopicLine(line)) {
      // emplace keeps an existing topic; current then becomes null, which drops the duplicate's
      // text up to the next topic. Map elements do not move, so the pointer stays valid as topics
      // are added.
      auto [place, added] = file.topics_.emplace(topic->context, std::move(*topic));
      current = added ? &place->second : nullptr;
      continue;
    }
    if (current != nullptr)
      addTextLine(*current, line);
  }
  // Still set only when the text had no line at all, so an empty file is refused as well.
  if (first)
    return std::nullopt;
  return file;
}

std::vector<HelpContext> HelpFile::contexts() const {
  std::vector<HelpContext> result;
  for (const auto& entry : topics_)
    result.push_back(entry.first);
  return result;
}

// The pointer leads into this object's map and must not be used after the HelpFile is gone.
const HelpTopic* HelpFile::topic(HelpContext context) const {
  const auto found = topics_.find(context);
  return found == topics_.end() ? nullptr : &found->second;
}

}  // namespace ferret
