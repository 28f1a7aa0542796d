#pragma once
// Protocol records are plain structs in checkedAlloc blocks, released with
// releaseMemory after their parts.

#include "base/checked_memory.h"

namespace ferret {

/// A new block holding a copy of value.
template <typename Record>
Record* newRecord(const Record& value) {
  auto* record = static_cast<Record*>(checkedAlloc(sizeof(Record)));
  *record = value;
  return record;
}

}  // namespace ferret
