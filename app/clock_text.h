#pragma once
// The text of the clock gadget.

#include <ctime>
#include <string>

namespace ferret {

/// Width of the clock text: "HH:MM:SS".
inline constexpr std::size_t kClockTextLength = 8;

/// The local time of day of moment as "HH:MM:SS" on the 24-hour clock: the
/// characters 11 to 18 of the standard 24-character calendar text.
std::string clockText(std::time_t moment);

}  // namespace ferret
