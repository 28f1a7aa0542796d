#pragma once
// The help context a view carries.
//
// A widget class that has a help topic inherits HelpContextHolder beside its
// framework base. The help shown for F1 is that of the focused widget, or of
// the nearest enclosing widget whose context is not 0.

#include "desktop/help_contexts.h"

namespace ferret {

/// Mixin for widgets with a help context.
class HelpContextHolder {
 public:
  explicit HelpContextHolder(HelpContext context = hcNoContext) : helpContext_(context) {}
  virtual ~HelpContextHolder() = default;

  HelpContext helpContext() const { return helpContext_; }
  void setHelpContext(HelpContext context) { helpContext_ = context; }

 private:
  HelpContext helpContext_;
};

}  // namespace ferret
