/*
 * Joins null-ended name lists into single texts and splits such texts into new lists. A missing
 * list gives no text and a null text gives no list, so absence survives in both directions.
 */
#include "protocol/search_name_lists.h"

#include <string_view>

#include "protocol/text_list.h"

namespace ferret {

namespace {

bool isEmptyList(const char* const* names) {
  return names == nullptr || names[0] == nullptr;
}

}  // namespace

std::optional<std::string> joinDatabaseNames(const char* const* names) {
  if (isEmptyList(names))
    return std::nullopt;
  std::string text = names[0];
  for (const char* const* name = names + 1; *name != nullptr; ++name)
    text.append(1, kNameSeparator).append(*name);
  return text;
}

std::optional<std::string> joinElementSetNames(const char* const* names) {
  if (isEmptyList(names))
    return std::nullopt;
  if (names[1] == nullptr)
    return std::string(1, kNameSeparator) + names[0];
  std::string text;
  for (const char* const* pair = names; pair[0] != nullptr; pair += 2) {
    if (pair != names)
      text += kPairSeparator;
    text.append(pair[0]).append(1, kNameSeparator);
    // Stopping here also keeps pair += 2 from stepping over the terminator: d1, s1, d2 gives d1
    // 0x1F s1 0x1E d2 0x1F.
    if (pair[1] == nullptr)  // an odd list: the last database gets an empty name
      break;
    text.append(pair[1]);
  }
  return text;
}

char** splitDatabaseNames(const char* text) {
  if (text == nullptr)
    return nullptr;
  return splitTextList(text, std::string_view(&kNameSeparator, 1));
}

char** splitElementSetNames(const char* text) {
  if (text == nullptr)
    return nullptr;
  constexpr char kSeparators[] = {kNameSeparator, kPairSeparator};
  const std::string_view separators(kSeparators, sizeof kSeparators);
  const std::string_view names(text);
  // The search starts at index 1 to pass over the leading separator. 0x1F x is split as x, whereas
  // 0x1F x 0x1E y goes whole to the general split.
  if (!names.empty() && names[0] == kNameSeparator && names.find_first_of(separators, 1) == std::string_view::npos)
    return splitTextList(names.substr(1), separators);
  return splitTextList(names, separators);
}

}  // namespace ferret
