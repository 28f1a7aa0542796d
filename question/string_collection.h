#pragma once
// A sorted collection of distinct texts, the lists of source names and of
// relevant-document lines.
//
// The texts stay sorted by their bytes, read as unsigned, so a text comes
// before every longer text it begins. A text that is already there is not
// added a second time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ferret {

/// Sorted, distinct texts.
class StringCollection {
 public:
  /// Inserts a copy of text unless an equal text is there; returns its index.
  std::size_t insert(std::string_view text);
  /// Removes the text equal to text; false when there was none.
  bool remove(std::string_view text);
  bool contains(std::string_view text) const;
  void clear() { items_.clear(); }

  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::string& at(std::size_t index) const { return items_.at(index); }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

}  // namespace ferret
