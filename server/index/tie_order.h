#pragma once
// Listing equal weights in id order at the least cost.
//
// Xapian lists documents of equal weight in docid order by itself, for
// free; asking it to order them by the sort key (value 0) instead costs
// about a fifth of a search. An index whose docids follow the id order of
// its documents (every index as first built, since documents are added in
// path order) therefore needs no sort key: the update records whether that
// holds (kIdOrderKey, in the same commit as the documents it describes),
// and a search reads the record of the very revision it searches. Where
// the record is missing or says no (a document added with an earlier id
// than others), and for shards, whose docids interleave, the search orders
// ties by the sort key as before. Either way the answer is the same.

#include <xapian.h>

namespace ferret {

/// The metadata key: "1" when the docids of the index follow the id order.
inline constexpr const char* kIdOrderKey = "ferret:id-order";

/// Whether every document of index has a sort key and the keys rise with the docids.
bool docidsFollowIdOrder(const Xapian::Database& index);

/// Makes enquire list equal weights in id order. ownIndex: index is one
/// database that a ferret update wrote (not shards), so its record may be trusted.
void orderTiesById(Xapian::Enquire& enquire, const Xapian::Database& index, bool ownIndex);

}  // namespace ferret
