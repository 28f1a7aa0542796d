// ferret-dump over arbitrary bytes: whatever the stream holds, the dump
// reports it and returns, never reading past what it was given.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tools/ferret_dump/stream_dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::ostringstream err;
  ferret::dump::DumpOptions options;
  options.showOffsets = size % 2 == 1;  // both layouts of the tree
  ferret::dump::dumpStream(in, options, out, err);
  return 0;
}
