#include "editor/editor_commands.h"

namespace ferret {

// The editor windows are not built yet; the commands do nothing.
void createClipboardWindow() {}

void newEditor() {}

void openFile() {}

void showClipboard() {}

}  // namespace ferret
