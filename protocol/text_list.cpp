/*
 * Copies, frees and splits null-terminated lists in which each text is an allocation of its own,
 * so releaseTextList can free a list from either of the other two functions.
 */
#include "protocol/text_list.h"

#include <cstring>

#include "base/checked_memory.h"
#include "protocol/basic_encoding.h"

namespace ferret {

namespace {

char* copyText(std::string_view text) {
  auto* copy = static_cast<char*>(checkedAlloc(text.size() + 1));
  if (!text.empty())
    std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

}  // namespace

char** copyTextList(const char* const* texts) {
  if (texts == nullptr)
    return nullptr;
  const std::size_t count = listLength(texts);
  auto** copy = static_cast<char**>(checkedAlloc((count + 1) * sizeof(char*)));
  for (std::size_t i = 0; i < count; ++i)
    copy[i] = duplicateString(texts[i]);
  copy[count] = nullptr;
  return copy;
}

void releaseTextList(char** texts) {
  forEachInList(texts, releaseMemory);
  releaseMemory(texts);
}

char** splitTextList(std::string_view text, std::string_view separators) {
  char** list = nullptr;
  for (;;) {
    const std::size_t cut = text.find_first_of(separators);
    // Without a further separator cut is npos and substr takes the whole rest. With 0x1F as
    // separator, a 1F b 1F gives a, b and an empty last text.
    list = appendToList(list, copyText(text.substr(0, cut)));
    if (cut == std::string_view::npos)
      return list;
    text.remove_prefix(cut + 1);
  }
}

}  // namespace ferret
