// Portable: the path comes from the process header, the rest is text.
#include "platform/executable.h"

#include "platform/path.h"
#include "platform/process.h"

namespace zemra {

std::string_view Executable::fileName() const { return fileNameOf(path); }

bool locateExecutable(Executable& executable, platform::SystemError& error) {
  std::string path;
  if (!platform::executablePath(path, error)) return false;
  executable = executableAt(std::move(path));
  return true;
}

Executable executableAt(std::string path) {
  Executable executable;
  executable.folder = std::string(folderWithSeparatorOf(path));
  executable.path = std::move(path);
  return executable;
}

}  // namespace zemra
