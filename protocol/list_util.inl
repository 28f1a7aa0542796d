// Null-terminated lists of record pointers, grown one slot at a time.
#pragma once

#include "base/checked_memory.h"

namespace ferret {

template <typename T>
T** appendToList(T** list, T* item) {
  const std::size_t n = listLength(list);
  list = static_cast<T**>(checkedRealloc(list, (n + 2) * sizeof(T*)));
  list[n] = item;
  list[n + 1] = nullptr;
  return list;
}

}  // namespace ferret
