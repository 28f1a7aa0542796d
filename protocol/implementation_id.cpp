/*
 * Returns constant texts with static storage, which callers must never free.
 */
#include "protocol/basic_encoding.h"

namespace ferret {

const char* implementationId() { return "QMK"; }
const char* implementationName() { return "Quillmark Z39.50"; }
const char* implementationVersion() { return "2.0A"; }

}  // namespace ferret
