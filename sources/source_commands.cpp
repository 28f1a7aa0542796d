#include "sources/source_commands.h"

namespace ferret {

// The source dialogs are not built yet; the commands do nothing.
void editSource() {}

void createSource() {}

}  // namespace ferret
