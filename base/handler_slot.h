#pragma once
// One handler for the whole program that a lower layer calls and a higher
// one installs: the error box, the idle work and F1 of a loop that reads the
// terminal itself, the announcement of a save. The lower layer cannot be
// handed an object (the calls come from deep inside operations, and FINAL
// CUT's callbacks take none), so each such handler lives in one slot, made
// once by the function that owns it. Until a handler is installed a call
// does nothing, and the caller may do something else instead.

#include <functional>
#include <utility>

namespace ferret {

/// A slot for a handler taking Arguments.
template <typename... Arguments>
class HandlerSlot {
 public:
  using Handler = std::function<void(Arguments...)>;

  /// Installs handler (an empty one empties the slot); returns the one it replaces.
  Handler install(Handler handler) { return std::exchange(handler_, std::move(handler)); }

  /// Calls the installed handler; false when there is none. The handler runs
  /// from a copy, so it may install another one while it runs.
  bool call(Arguments... arguments) const {
    if (!handler_)
      return false;
    const Handler running = handler_;
    running(std::forward<Arguments>(arguments)...);
    return true;
  }

 private:
  Handler handler_;
};

}  // namespace ferret
