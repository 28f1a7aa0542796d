// Reads arbitrary bytes as a source file, a type table and a configuration
// file. None of the readers may read or write past a buffer, and every
// setting and source field stays within its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/configuration.h"
#include "base/settings.h"
#include "sources/source_catalogue.h"
#include "sources/source_file.h"
#include "sources/type_table.h"
#include "tests/fuzz/scratch_file.h"

namespace {

void checkSetting(const char* setting, std::size_t capacity) {
  if (strnlen(setting, capacity) >= capacity)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ferret::testing::ScratchFile scratch("/tmp/fuzz-text-XXXXXX");
  scratch.write(data, size);
  const char* path = scratch.path().c_str();

  ferret::sourceCatalogue.clear();
  ferret::readSourceFile(path);
  for (const ferret::SourceDescription& source : ferret::sourceCatalogue.entries())
    if (source.name.size() > ferret::kSourceFieldLimit || source.server.size() > ferret::kSourceFieldLimit ||
        source.path != path)
      std::abort();

  if (ferret::readTypeTable(path) != 0)
    std::abort();
  for (const ferret::TypeEntry& entry : ferret::typeTable)
    if (entry.name.empty() || entry.name.size() > ferret::kTypeLineLimit)
      std::abort();

  if (ferret::readConfigurationFile(path) != 0)
    std::abort();
  checkSetting(ferret::commonSourceDir, ferret::kDirectorySettingCapacity);
  checkSetting(ferret::localSourceDir, ferret::kDirectorySettingCapacity);
  checkSetting(ferret::spoolPath, ferret::kPathSettingCapacity);
  return 0;
}
