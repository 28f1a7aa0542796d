#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/configuration.h"
#include "base/checked_memory.h"
#include "base/data_file_places.h"
#include "base/error_box.h"
#include "base/settings.h"
#include "sources/source_catalogue.h"
#include "sources/type_table.h"
#include "transport/transport_capacity.h"

namespace ferret {
namespace {

// $HOME/.ferret/sources/, or "./" when HOME gives nothing that fits.
std::string defaultLocalSourceDir() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0')
    return kFallbackLocalSourceDir;
  std::string directory = home;
  while (!directory.empty() && directory.back() == '/')
    directory.pop_back();  // "/home/me/" must not give "//.ferret"
  directory += kLocalSourceSubdirectory;
  if (directory.size() >= kDirectorySettingCapacity)
    return kFallbackLocalSourceDir;
  return directory;
}

}  // namespace

void setDefaultSettings() {
  setSetting(commonSourceDir, kDirectorySettingCapacity, kDefaultCommonSourceDir);
  setSetting(localSourceDir, kDirectorySettingCapacity, defaultLocalSourceDir());
  setSetting(spoolPath, kPathSettingCapacity, std::string(kDefaultSpoolDirectory) + kSpoolFileName);
  setSourcePattern(kCurrentDirectory);
}

void setSourcePattern(const char* directory) {
  setSetting(sourcePattern, kPathSettingCapacity, std::string(directory == nullptr ? "" : directory) + kSourceWildcard);
}

void allocateCommunicationBuffers(Session& session, BufferAllocator allocate) {
  if (session.allocateBuffers(allocate))
    return;
  showErrorBox(kBufferFailureMessage);
  std::exit(kFatalExitStatus);
}

int startUp(const std::function<void()>& startNetwork, Session& session) {
  setDefaultSettings();
  loadTypeTable();
  readConfigurationFile(findDataFile(kConfigurationFileName).c_str());
  if (startNetwork)
    startNetwork();
  setSourcePattern(commonSourceDir);
  scanSourceDirectory(true);
  setSourcePattern(localSourceDir);
  scanSourceDirectory(false);
  allocateCommunicationBuffers(session);
  return 0;
}

void shutDown(const std::function<void()>& closeConnection) {
  if (closeConnection)
    closeConnection();
  std::remove(spoolPath);
}

}  // namespace ferret
