/*
 * POSIX texts are UTF-8, so no byte ever counts as a lead byte.
 */
#include "platform/text.h"

namespace zemra::platform {

bool isLeadByte(char) { return false; }

}  // namespace zemra::platform
