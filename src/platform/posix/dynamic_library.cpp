#include "platform/dynamic_library.h"

#include <cerrno>
#include <dlfcn.h>

namespace zemra::platform {
namespace {

void describeFailure(LibraryError& error, int code) {
  error.code = code;
  const char* text = dlerror();
  error.description = text != nullptr ? text : "";
}

}  // namespace

bool PermanentLibrary::load(const std::string& path, LibraryError& error) {
  errno = 0;
  // RTLD_GLOBAL: the JVM library's own companions find its symbols, as they do under `java`.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (handle_ != nullptr) return true;
  // dlopen leaves errno alone for a file that is no library of this machine.
  describeFailure(error, errno != 0 ? errno : ENOEXEC);
  return false;
}

void* PermanentLibrary::exportedAddress(const char* name, LibraryError& error) const {
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) describeFailure(error, errno);
  return address;
}

}  // namespace zemra::platform
