#pragma once
// File names as they may be shown in the catalogue and on standard error.
// A name may hold any byte but '/' and NUL, line ends and terminal escape
// sequences included; shown verbatim it could forge lines of a log or
// drive the terminal of whoever reads it. Every control byte (below 0x20,
// and 0x7F) and the backslash are written as \xNN instead; everything else,
// UTF-8 included, stays.

#include <string>
#include <string_view>

namespace ferret {

/// name with its control bytes and backslashes written as \xNN.
std::string visibleName(std::string_view name);

}  // namespace ferret
