#include "question/string_collection.h"

#include <algorithm>

namespace ferret {

// std::string orders by char_traits<char>, which compares bytes as unsigned
// characters: the byte order the lists are shown in.

std::size_t StringCollection::insert(std::string_view text) {
  const auto position = std::lower_bound(items_.begin(), items_.end(), text);
  const auto index = static_cast<std::size_t>(position - items_.begin());
  if (position == items_.end() || *position != text)
    items_.insert(position, std::string(text));
  return index;
}

bool StringCollection::remove(std::string_view text) {
  const auto position = std::lower_bound(items_.begin(), items_.end(), text);
  if (position == items_.end() || *position != text)
    return false;
  items_.erase(position);
  return true;
}

bool StringCollection::contains(std::string_view text) const {
  return std::binary_search(items_.begin(), items_.end(), text);
}

}  // namespace ferret
