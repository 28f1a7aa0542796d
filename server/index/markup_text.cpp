/*
 * Reduces HTML to plain text in a forward pass, without building a tree. stripMarkup copies
 * ordinary bytes and hands '<' to skipTag and '&' to entityAt, which tell it how far to move on.
 * markupTitle cuts out the title's contents and sends them through the same pass.
 */
#include "server/index/markup_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ferret {
namespace {

/// Longest entity name looked at, "&" and ";" excluded.
constexpr std::size_t kMaxEntityLength = 10;

struct Entity {
  std::string_view name;
  char character;
};

constexpr std::array kEntities{Entity{"amp", '&'}, Entity{"lt", '<'},   Entity{"gt", '>'},
                               Entity{"quot", '"'}, Entity{"apos", '\''}, Entity{"nbsp", ' '}};

// Only text is folded, so prefix must be lower case already. at must not exceed text.size(), or
// the unsigned subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i])
      return false;
  return true;
}

std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
  for (std::size_t at = from; at < text.size(); ++at)
    if (startsWithNoCase(text, at, needle))
      return at;
  return std::string_view::npos;
}

/// Position after the construct that starts at a '<'.
std::size_t skipTag(std::string_view markup, std::size_t at) {
  std::size_t end;
  // Comments are tested before tags because they may contain '>': "<!-- a > b -->" would otherwise
  // end too early.
  if (markup.compare(at, 4, "<!--") == 0) {
    end = markup.find("-->", at + 4);
    return end == std::string_view::npos ? markup.size() : end + 3;
  }
  end = markup.find('>', at);
  if (end == std::string_view::npos)
    return markup.size();
  for (std::string_view element : {std::string_view("<script"), std::string_view("<style")}) {
    if (startsWithNoCase(markup, at, element)) {
      // "<script" gives "</script". The search starts at the opening tag's '>', and the inner
      // skipTag call then steps over the closing tag itself.
      const std::string closing = "</" + std::string(element.substr(1));
      const std::size_t close = findNoCase(markup, closing, end);
      return close == std::string_view::npos ? markup.size() : skipTag(markup, close);
    }
  }
  return end + 1;
}

/// The character an entity at '&' stands for (' ' for unknown ones) and its length; 0 when it is no entity.
std::size_t entityAt(std::string_view markup, std::size_t at, char& character) {
  const std::size_t semicolon = markup.find(';', at);
  // For "&amp;" at 0 the semicolon is at 4: the name has 3 characters and 5 are consumed. The
  // length limit keeps a stray '&' from pairing with a distant ';'.
  if (semicolon == std::string_view::npos || semicolon - at - 1 > kMaxEntityLength || semicolon == at + 1)
    return 0;
  const std::string_view name = markup.substr(at + 1, semicolon - at - 1);
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '#';
  });
  if (!plain)
    return 0;
  character = ' ';
  for (const Entity& entity : kEntities)
    if (entity.name == name)
      character = entity.character;
  return semicolon - at + 1;
}

}  // namespace

std::string stripMarkup(std::string_view markup) {
  std::string text;
  text.reserve(markup.size());
  std::size_t at = 0;
  while (at < markup.size()) {
    const char c = markup[at];
    if (c == '<') {
      at = skipTag(markup, at);
      // The blank keeps neighbouring words apart: "one<br>two" becomes "one two".
      text.push_back(' ');
      continue;
    }
    char character;
    if (c == '&') {
      // A length of 0 falls through, so the '&' of "AT&T" is copied as it stands.
      if (const std::size_t length = entityAt(markup, at, character)) {
        text.push_back(character);
        at += length;
        continue;
      }
    }
    text.push_back(c);
    ++at;
  }
  return text;
}

std::optional<std::string> markupTitle(std::string_view markup) {
  const std::size_t open = findNoCase(markup, "<title", 0);
  if (open == std::string_view::npos)
    return std::nullopt;
  const std::size_t start = markup.find('>', open);
  if (start == std::string_view::npos)
    return std::nullopt;
  const std::size_t close = findNoCase(markup, "</title", start);
  const std::size_t end = close == std::string_view::npos ? markup.size() : close;
  // In "<title>Hi</title>" start is 6 and end is 9, so 2 characters are taken from 7.
  return stripMarkup(markup.substr(start + 1, end - start - 1));
}

}  // namespace ferret
