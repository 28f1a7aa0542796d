#pragma once
// Opening a non-modal window that the user may close at any time.
//
// Such a window is made with `new Window(parent, ...)` on the desktop: its
// FINAL CUT parent owns it and deletes it when it is closed. Nobody else owns
// it; whoever wants to reach it later keeps a WindowPointer, which the
// window's "destroy" signal clears, so no pointer outlives its window.

#include <utility>

#include <final/final.h>

#include "app/ui/modal_dialog.h"
#include "app/ui/signal_names.h"

namespace ferret {

/// Makes a Window on the desktop (owned by it) and returns it, not yet shown.
template <typename Window, typename... Args>
Window* makeClosableWindow(Args&&... args) {
  return new Window(dialogParent(), std::forward<Args>(args)...);
}

/// A pointer to a closable window that becomes null when the window is deleted.
template <typename Window>
class WindowPointer {
 public:
  WindowPointer() = default;
  WindowPointer(const WindowPointer&) = delete;
  WindowPointer& operator=(const WindowPointer&) = delete;
  ~WindowPointer() { reset(); }

  /// Tracks window (null: tracks nothing).
  void reset(Window* window = nullptr) {
    if (window_ != nullptr)
      window_->delCallback(this);
    window_ = window;
    if (window_ != nullptr)
      window_->addCallback(signal::kDestroy, this, &WindowPointer::cb_destroyed);
  }

  Window* get() const { return window_; }
  Window* operator->() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }

 private:
  void cb_destroyed() { window_ = nullptr; }

  Window* window_ = nullptr;
};

}  // namespace ferret
