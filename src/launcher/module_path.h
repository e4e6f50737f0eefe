// The executable's own path, read afresh at every use.
#pragma once

#include <string>

namespace zemra {

// The executable's full path; on failure the error line of the module path is written.
bool getModulePath(std::string& path);

// The path up to and including its last separator; `folder` is left as it was when the
// path has none.
bool getExecutableFolder(std::string& folder);

// Makes the executable's folder the current directory.
void applyWorkingDirectory();

}  // namespace zemra
