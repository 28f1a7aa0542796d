#include "app/clock_text.h"

namespace ferret {

std::string clockText(std::time_t moment) {
  std::tm local{};
  if (localtime_r(&moment, &local) == nullptr)
    return std::string(kClockTextLength, ' ');
  char calendar[64];  // "Www Mmm dd hh:mm:ss yyyy\n" and room for wide years
  if (asctime_r(&local, calendar) == nullptr)
    return std::string(kClockTextLength, ' ');
  return std::string(calendar + 11, kClockTextLength);
}

}  // namespace ferret
