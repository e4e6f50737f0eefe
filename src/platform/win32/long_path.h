// Paths as the system's calls take them. A classic Windows path ends at 260 characters, and
// the ANSI calls refuse anything longer; they also take only the characters of the ANSI code
// page, where a path read in UTF-16 may hold any.
#pragma once

#include <string>

namespace zemra::platform {

// A path of MAX_PATH - 12 characters or more as the wide calls take it beyond that limit: made
// absolute and given the "\\?\" prefix ("\\?\UNC\" for a share). Empty when the path is
// shorter (the ANSI calls take it as it is) or cannot be converted.
std::wstring longPathForm(const std::string& path);

// How a path read in UTF-16 reaches the ANSI calls.
enum class AnsiPathForm {
  Long,              // as it is: the code page holds every character
  ShortFolderNames,  // each folder whose name the code page lacks by its short (8.3) name
  Lost,              // neither: what the code page lacks is replaced; it names no file
};

// The form in which the ANSI calls find the existing file at `path`. The file's own name is
// never shortened: the files beside it are named after it.
AnsiPathForm ansiPathOf(const std::wstring& path, std::string& ansi);

}  // namespace zemra::platform
