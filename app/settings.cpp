#include "app/settings.h"

namespace ferret {

char commonSourceDir[kDirectorySettingCapacity];
char localSourceDir[kDirectorySettingCapacity];
char spoolPath[kPathSettingCapacity];
char sourcePattern[kPathSettingCapacity];

std::uint8_t* requestBuffer = nullptr;
std::uint8_t* responseBuffer = nullptr;

}  // namespace ferret
