#pragma once
// The FINAL CUT signal names the program connects to.
//
// FINAL CUT connects callbacks by signal name; a misspelt name connects
// nothing and says nothing, so every name the program uses is spelt here once.

namespace ferret::signal {

inline constexpr const char* kActivate = "activate";            // Enter in an input line
inline constexpr const char* kChangeValue = "change-value";     // a scroll bar moved
inline constexpr const char* kChanged = "changed";              // an input line's text changed
inline constexpr const char* kClicked = "clicked";              // a button, a menu item, a list row
inline constexpr const char* kDestroy = "destroy";              // a widget is being deleted
inline constexpr const char* kRowChanged = "row-changed";       // a list's current row moved
inline constexpr const char* kRowSelected = "row-selected";     // a list row selected
inline constexpr const char* kToggled = "toggled";              // a check box changed

}  // namespace ferret::signal
