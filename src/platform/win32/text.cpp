/*
 * Tells whether a byte starts a two-byte character in the ANSI code page.
 */
#include "platform/text.h"

#include <windows.h>

namespace zemra::platform {

bool isLeadByte(char byte) { return IsDBCSLeadByte(static_cast<BYTE>(byte)) != 0; }

}  // namespace zemra::platform
