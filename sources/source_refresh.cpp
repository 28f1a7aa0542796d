/*
 * Brings the catalogue up to date with a saved source file and announces it. The broadcast comes
 * after the read, so listeners find the new entry, and it is sent even when the read fails.
 */
#include "sources/source_refresh.h"

#include <algorithm>
#include <cctype>

#include "desktop/command_queue.h"
#include "desktop/commands.h"
#include "sources/source_file.h"

namespace ferret {

bool isSourceFileName(std::string_view fileName) {
  constexpr std::string_view kExtension = ".src";
  const auto found = std::search(fileName.begin(), fileName.end(), kExtension.begin(), kExtension.end(),
                                 [](char a, char b) {
                                   // Only the name's side is lowered, so kExtension must stay in
                                   // lower case. The cast is needed because tolower is undefined
                                   // for negative values.
                                   return std::tolower(static_cast<unsigned char>(a)) == b;
                                 });
  return found != fileName.end();
}

void refreshSavedSource(const char* fileName) {
  if (fileName == nullptr || !isSourceFileName(fileName))
    return;
  readSourceFile(fileName);
  broadcastCommand(cmRefreshSources);
}

}  // namespace ferret
