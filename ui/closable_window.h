#pragma once
// Opening a non-modal window that the user may close at any time.
//
// Such a window is made with `new Window(parent, ...)` on the desktop: its
// FINAL CUT parent owns it and deletes it when it is closed. Nobody else owns
// it; whoever wants to reach it later keeps a WindowPointer, which the
// window's "destroy" signal clears, so no pointer outlives its window.

#include <memory>
#include <utility>

#include <final/final.h>

#include "ui/modal_dialog.h"
#include "ui/signal_names.h"

namespace ferret {

/// Makes a Window on the desktop (owned by it) and returns it, not yet shown.
template <typename Window, typename... Args>
Window* makeClosableWindow(Args&&... args) {
  return new Window(dialogParent(), std::forward<Args>(args)...);
}

/// A pointer to a closable window that becomes null when the window is deleted.
///
/// The toolkit can only remove a callback by the widget that receives it, and
/// this pointer is no widget; so the callback clears a small shared slot
/// instead, which a reset or destroyed pointer simply lets go of.
template <typename Window>
class WindowPointer {
 public:
  WindowPointer() = default;
  WindowPointer(const WindowPointer&) = delete;
  WindowPointer& operator=(const WindowPointer&) = delete;
  ~WindowPointer() { reset(); }

  /// Tracks window (null: tracks nothing).
  void reset(Window* window = nullptr) {
    if (slot_)
      slot_->window = nullptr;
    slot_.reset();
    if (window == nullptr)
      return;
    slot_ = std::make_shared<Slot>();
    slot_->window = window;
    window->addCallback(signal::kDestroy, [slot = slot_] { slot->window = nullptr; });
  }

  Window* get() const { return slot_ ? slot_->window : nullptr; }
  Window* operator->() const { return get(); }
  Window& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  struct Slot {
    Window* window = nullptr;
  };
  std::shared_ptr<Slot> slot_;
};

}  // namespace ferret
