#pragma once
// AnyBuffers that the codec makes itself (decoded fields, copies, texts) keep
// their bytes in the same block as the struct, just past it: one allocation
// and one release instead of two, which matters for a search response of
// hundreds of fields. buildAny still takes a separate block of bytes;
// releaseAny tells the two apart by the bytes' address.

#include <cstdint>

#include "protocol/any_buffer.h"

namespace ferret {

/// A new AnyBuffer of size bytes (not initialised) in one block with it;
/// bytes is never null, even for size 0. releaseAny frees it.
AnyBuffer* allocateAnyBlock(std::uint32_t size);

}  // namespace ferret
