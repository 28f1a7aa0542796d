/*
 * Holds the one shared set of hooks, empty until assigned.
 */
#include "app/workspace_hooks.h"

namespace ferret {

WorkspaceHooks& workspaceHooks() {
  static WorkspaceHooks hooks;
  return hooks;
}

}  // namespace ferret
