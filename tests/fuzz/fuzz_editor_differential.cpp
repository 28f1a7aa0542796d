// The editor core against its plain model (tests/editor/editor_differential.h):
// the input is a script of edits, searches and replacements; any
// disagreement in text, cursor, line index or progress aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/editor/editor_differential.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = ferret::testing::runEditorDifferential(data, size);
  if (!failure.empty()) {
    std::fprintf(stderr, "editor differential: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
