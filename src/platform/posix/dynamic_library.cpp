#include "platform/dynamic_library.h"

#include <dlfcn.h>

#include <cerrno>

namespace zemra::platform {
namespace {

// The code with the loader's own words, which name the file or the symbol.
SystemError loaderError(int code) {
  const char* text = dlerror();
  return {code, text != nullptr ? text : systemError(code).text};
}

}  // namespace

bool PermanentLibrary::load(const std::string& path, SystemError& error) {
  errno = 0;
  // RTLD_GLOBAL: the JVM library's own companions find its symbols, as they do under `java`.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (handle_ != nullptr) return true;
  // dlopen leaves errno alone for a file that is no library of this machine.
  error = loaderError(errno != 0 ? errno : ENOEXEC);
  return false;
}

void* PermanentLibrary::exportedAddress(const char* name, SystemError& error) const {
  dlerror();
  void* address = dlsym(handle_, name);
  // dlsym sets no errno: a missing function is "not implemented".
  if (address == nullptr) error = loaderError(ENOSYS);
  return address;
}

}  // namespace zemra::platform
