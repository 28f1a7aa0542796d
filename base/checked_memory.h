#pragma once
// Program-wide memory and text helpers.
//
// Every block of the program's records comes from checkedAlloc, which ends
// the program with exit status 255 after "Fatal Error: Out of memory!" when
// the heap is exhausted, so callers never test for a null block. The same
// handler is installed for operator new, so the standard containers end the
// program the same way.
//
// Blocks are plain malloc blocks: release them with releaseMemory. Texts are
// zero-terminated 8-bit characters.

#include <cstddef>

namespace ferret {

/// Exit status of every fatal error.
inline constexpr int kFatalExitStatus = 255;

/// The message shown before the program ends on memory exhaustion.
inline constexpr const char* kOutOfMemoryMessage = "Fatal Error: Out of memory!\nExiting program...";

/// A new block of size bytes; a request for 0 bytes gives an empty block.
/// Ends the program when the heap cannot supply it.
void* checkedAlloc(std::size_t size);

/// block resized to size bytes; a null block is allocated afresh. A failed
/// resize is reported by checkPtr and then ends the program like checkedAlloc.
void* checkedRealloc(void* block, std::size_t size);

/// Reports a null pointer with "checkPtr found a NULL pointer"; the program goes on.
void checkPtr(const void* pointer);

/// Frees a block of checkedAlloc or checkedRealloc; null is ignored.
void releaseMemory(void* block);

/// A copy of text in a new block, terminator included; null gives null.
char* duplicateString(const char* text);

/// Appends at most n characters of source to destination and terminates it,
/// never letting destination hold more than capacity - 1 characters.
void appendBounded(char* destination, const char* source, std::size_t n, std::size_t capacity);

/// Shows the out-of-memory message and ends the program with status 255.
[[noreturn]] void failOutOfMemory();

/// Makes operator new (and so every standard container) end the program
/// through failOutOfMemory on exhaustion. Safe to call more than once.
void installOutOfMemoryHandler();

}  // namespace ferret
