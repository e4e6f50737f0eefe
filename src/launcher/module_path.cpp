/*
 * Reads the executable's path from the platform and writes a system error line when it cannot be
 * had. From that path it derives the folder, kept with its trailing separator, and the current
 * directory, set without it.
 */
#include "launcher/module_path.h"

#include "platform/conventions.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/text.h"
#include "ui/messages.h"

namespace zemra {

bool getModulePath(std::string& path) {
  platform::SystemError error;
  if (platform::executablePath(path, error)) return true;
  reportError(formatMessage(loadMessage(kMsgWindowsException).c_str(),
                            loadMessage(kMsgModulePathNotFound).c_str(), error.code));
  return false;
}

bool getExecutableFolder(std::string& folder) {
  std::string path;
  if (!getModulePath(path)) return false;
  const std::size_t separator = findLastCharacter(path, platform::kPathSeparator);
  // The folder keeps its separator: with "\" as separator, "C:\app\run.exe" gives "C:\app\".
  if (separator != kNotFound) folder = path.substr(0, separator + 1);
  return true;
}

void applyWorkingDirectory() {
  std::string path;
  if (!getModulePath(path)) return;
  const std::size_t separator = findLastCharacter(path, platform::kPathSeparator);
  // An executable in a drive's root folder gives the drive alone, such as "C:".
  if (separator != kNotFound && separator >= 1) {
    // Here the separator itself is dropped, unlike in getExecutableFolder.
    platform::setCurrentDirectory(path.substr(0, separator));
  }
}

}  // namespace zemra
