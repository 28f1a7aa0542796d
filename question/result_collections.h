#pragma once
// The collections behind the Results and Relevant Documents lists.
//
// TResultLineCollection holds the result lines ordered by score, larger
// first. A line's score is the signed decimal number at the start of its
// first kScoreFieldLength characters (leading white space skipped, optional
// sign, no digits give 0), so "No Result. " lines count as 0. Equal scores
// are allowed: a new line goes in front of every line with its score, so
// among equal scores the line inserted last comes first.
//
// TEntryCollection holds ResultEntry objects in the order they were added
// and destroys them when they are removed or cleared. findEntry turns a list
// line back into its entry.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "question/result_entry.h"

namespace ferret {

/// How many leading characters of a result line hold its score.
inline constexpr std::size_t kScoreFieldLength = 5;

/// The score of a result line (see the top of this header).
long lineScore(std::string_view line);

/// Negative when a comes before b (a has the larger score), positive when b
/// comes first, 0 for equal scores.
int compareScores(std::string_view a, std::string_view b);

/// Result lines ordered by compareScores, duplicates allowed.
class TResultLineCollection {
 public:
  /// Inserts a copy of line in front of the lines with its score; returns its index.
  std::size_t insert(std::string_view line);
  /// Replaces the items with lines, placed as inserting them one by one in
  /// their order would place them, in O(n log n).
  void assign(std::vector<std::string> lines);
  void clear() { items_.clear(); }

  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::string& at(std::size_t index) const { return items_.at(index); }
  const std::vector<std::string>& items() const { return items_; }

 private:
  std::vector<std::string> items_;
};

/// ResultEntry objects in insertion order, owned by the collection.
class TEntryCollection {
 public:
  TEntryCollection() = default;
  TEntryCollection(const TEntryCollection&) = delete;
  TEntryCollection& operator=(const TEntryCollection&) = delete;

  /// Appends entry (ignored when null) and returns it.
  ResultEntry* append(std::unique_ptr<ResultEntry> entry);
  /// Removes entry from the collection and destroys it; false when it is not there.
  bool remove(const ResultEntry* entry);
  void clear() { items_.clear(); }

  std::size_t count() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  ResultEntry& at(std::size_t index) const { return *items_.at(index); }

 private:
  std::vector<std::unique_ptr<ResultEntry>> items_;
};

/// The first entry of entries, in collection order, whose headline equals
/// line character for character; null when none does.
ResultEntry* findEntry(const TEntryCollection& entries, std::string_view line);

}  // namespace ferret
