#include "question/result_collections.h"

#include <algorithm>

#include "base/character_classes.h"
#include "base/decimal_reader.h"

namespace ferret {

long lineScore(std::string_view line) {
  // Cutting to five characters first keeps the number small: at most "99999".
  std::string_view field = line.substr(0, std::min(line.size(), kScoreFieldLength));
  const std::optional<DecimalNumber> score = readDecimal(field, -99999, 99999);
  return score ? score->value : 0;
}

int compareScores(std::string_view a, std::string_view b) {
  const long scoreA = lineScore(a);
  const long scoreB = lineScore(b);
  return scoreA > scoreB ? -1 : (scoreA < scoreB ? 1 : 0);
}

std::size_t TResultLineCollection::insert(std::string_view line) {
  // The first line that does not come before the new one: in front of all
  // lines with an equal score.
  const auto position = std::lower_bound(items_.begin(), items_.end(), line,
                                         [](const std::string& item, std::string_view key) {
                                           return compareScores(item, key) < 0;
                                         });
  const auto index = static_cast<std::size_t>(position - items_.begin());
  items_.insert(position, std::string(line));
  return index;
}

void TResultLineCollection::assign(std::vector<std::string> lines) {
  // Inserted one by one, a line goes in front of the earlier lines of its
  // score: the later lines first, kept in that order among equal scores.
  std::vector<std::pair<long, std::size_t>> order;
  order.reserve(lines.size());
  for (std::size_t i = lines.size(); i-- > 0;)
    order.emplace_back(lineScore(lines[i]), i);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  items_.clear();
  items_.reserve(lines.size());
  for (const auto& [score, index] : order)
    items_.push_back(std::move(lines[index]));
}

ResultEntry* TEntryCollection::append(std::unique_ptr<ResultEntry> entry) {
  if (!entry)
    return nullptr;
  items_.push_back(std::move(entry));
  return items_.back().get();
}

bool TEntryCollection::remove(const ResultEntry* entry) {
  const auto position = std::find_if(items_.begin(), items_.end(),
                                     [entry](const std::unique_ptr<ResultEntry>& item) { return item.get() == entry; });
  if (position == items_.end())
    return false;
  items_.erase(position);
  return true;
}

ResultEntry* findEntry(const TEntryCollection& entries, std::string_view line) {
  for (std::size_t i = 0; i < entries.count(); ++i)
    if (entries.at(i).headline == line)
      return &entries.at(i);
  return nullptr;
}

}  // namespace ferret
