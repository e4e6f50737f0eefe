// The channel's name, and the packed form in which a later start's arguments travel.
#pragma once

#include <string>
#include <vector>

#include "platform/instance_transport.h"

namespace zemra {

// The executable's full path with every path separator replaced by "_" (the drive colon of
// a Windows path stays): "D:\Apps\Tool\tool.exe" gives "D:_Apps_Tool_tool.exe".
std::string channelName(const std::string& executablePath);

// The bytes of each argument followed by a NUL, in order, then the closing NUL, the rest
// zero. False, with `bytes` untouched, when that takes more than the 1040 bytes. The bytes are
// the arguments as the launcher holds them: UTF-8 on Windows, so that the first instance
// hands secondaryMain every character, as main gets it.
bool packArguments(const std::vector<std::string>& arguments, platform::ArgumentBytes& bytes);

// Reads at most the first 1039 bytes: each NUL ends an argument, and a second NUL right
// after it ends the list. So an empty argument after a non-empty one ends the list, and no
// arguments arrive as one empty argument.
std::vector<std::string> unpackArguments(const platform::ArgumentBytes& bytes);

}  // namespace zemra
