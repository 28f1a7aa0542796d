#include "desktop/history_list.h"

#include <algorithm>
#include <map>

namespace ferret {
namespace {

std::map<int, std::vector<std::string>>& histories() {
  // A history list outlives every dialog that shows it (each dialog is made
  // for one use and deleted by FINAL CUT): the lists belong to the program.
  static std::map<int, std::vector<std::string>> lists;
  return lists;
}

}  // namespace

const std::vector<std::string>& historyItems(int id) {
  return histories()[id];
}

void recordHistory(int id, const std::string& text) {
  if (text.empty())
    return;
  std::vector<std::string>& items = histories()[id];
  items.erase(std::remove(items.begin(), items.end(), text), items.end());
  items.insert(items.begin(), text);
  if (items.size() > kHistoryLimit)
    items.resize(kHistoryLimit);
}

void clearHistories() {
  histories().clear();
}

}  // namespace ferret
