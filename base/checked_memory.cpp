#include "base/checked_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/error_box.h"

namespace ferret {

void failOutOfMemory() {
  showErrorBox(kOutOfMemoryMessage);
  // exit, not _Exit: the at-exit hooks give the terminal back to the user.
  std::exit(kFatalExitStatus);
}

void installOutOfMemoryHandler() {
  std::set_new_handler([] { failOutOfMemory(); });
}

namespace {
// Installed before main runs, so exhaustion inside any container, in any
// program that links the support library, ends the same way.
const bool kHandlerInstalled = (installOutOfMemoryHandler(), true);
}  // namespace

void* checkedAlloc(std::size_t size) {
  // malloc(0) may legally return null; an empty block must not look like exhaustion.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr)
    failOutOfMemory();
  return block;
}

void* checkedRealloc(void* block, std::size_t size) {
  if (block == nullptr)
    return checkedAlloc(size);
  void* resized = std::realloc(block, size == 0 ? 1 : size);
  checkPtr(resized);
  if (resized == nullptr)
    failOutOfMemory();  // callers rely on a valid block
  return resized;
}

void checkPtr(const void* pointer) {
  if (pointer == nullptr)
    showErrorBox("checkPtr found a NULL pointer");
}

void releaseMemory(void* block) {
  std::free(block);
}

char* duplicateString(const char* text) {
  if (text == nullptr)
    return nullptr;
  const std::size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(checkedAlloc(length));
  std::memcpy(copy, text, length);
  return copy;
}

void appendBounded(char* destination, const char* source, std::size_t n, std::size_t capacity) {
  if (destination == nullptr || source == nullptr || capacity == 0)
    return;
  const std::size_t used = std::strlen(destination);
  if (used + 1 >= capacity)
    return;
  std::size_t take = strnlen(source, n);
  if (used + take >= capacity)
    take = capacity - used - 1;
  std::memcpy(destination + used, source, take);
  destination[used + take] = '\0';
}

}  // namespace ferret
