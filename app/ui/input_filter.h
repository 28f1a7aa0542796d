#pragma once
// The first look at every key press and mouse event, before any widget.
//
// FINAL CUT hands input to widgets directly; it has no place where an
// application sees every event first. The toolkit does keep the two
// callbacks through which its keyboard and mouse layers deliver input to the
// application object, and the filter installs itself in front of each:
//   - every key press goes to the key handler first; when the handler
//     returns true the key is consumed and no widget sees it; a lone Esc,
//     which the toolkit delivers by a way of its own, goes to it as well;
//   - a mouse event with the right or middle button pressed or released is
//     dropped, so only the left button does anything anywhere (wheel and
//     left-button events pass unchanged);
//   - while an InputGrab is installed (ui/input_grab.h) it sees each
//     key press and each mouse event that passes, before the key handler;
//   - the input handler is told of every key press and mouse event that
//     arrives, before and after it is delivered, so that the application
//     can put its effect on the screen at once.
// The filter is installed once, after the application object exists.

#include <functional>

#include <final/final.h>

namespace ferret {

/// Receives every key press; returns true to consume it.
using KeyPressHandler = std::function<bool(finalcut::FKey key)>;

/// Whether a mouse event passes the filter: no button but the left one.
bool passesMouseFilter(const finalcut::FMouseData& event);

/// Told of every key press and mouse event (see the top of this header).
using InputSeenHandler = std::function<void()>;

/// Puts the filter in front of the toolkit's key and mouse delivery.
void installInputFilter(KeyPressHandler keyHandler, InputSeenHandler inputSeen = {});

}  // namespace ferret
