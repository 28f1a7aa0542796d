#pragma once
// The Sources menu's commands, called by the application.

namespace ferret {

/// cmEditSource: asks for a local source file and opens it in an editor window.
void editSource();

/// cmCreateSource: asks for a new source's fields and writes its source file.
void createSource();

}  // namespace ferret
