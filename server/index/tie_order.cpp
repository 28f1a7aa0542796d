/*
 * Tests whether docid order matches sort-key order, and lets a search skip the key comparison when
 * the index's record says it does.
 */
#include "server/index/tie_order.h"

#include <string>

#include "server/index/document_record.h"

namespace ferret {

bool docidsFollowIdOrder(const Xapian::Database& index) {
  Xapian::doccount keyed = 0;
  std::string previous;
  for (auto it = index.valuestream_begin(kSortKeySlot); it != index.valuestream_end(kSortKeySlot); ++it) {
    std::string key = *it;
    if (keyed > 0 && !(previous < key))
      return false;
    previous = std::move(key);
    ++keyed;
  }
  // The value stream passes over documents without a sort key, so a lower count here means that
  // some lack one.
  return keyed == index.get_doccount();
}

void orderTiesById(Xapian::Enquire& enquire, const Xapian::Database& index, bool ownIndex) {
  if (ownIndex && index.get_metadata(kIdOrderKey) == "1")
    enquire.set_sort_by_relevance();  // equal weights in ascending docid order, which is id order here
  else
    enquire.set_sort_by_relevance_then_value(kSortKeySlot, false);
}

}  // namespace ferret
