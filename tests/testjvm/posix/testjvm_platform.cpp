#include "testjvm/testjvm_platform.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

namespace testjvm {

std::string libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || info.dli_fname == nullptr) {
    return "./";
  }
  const std::string path = info.dli_fname;
  return path.substr(0, path.rfind('/') + 1);
}

long long currentThreadStackSize() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return static_cast<long long>(size);
}

void exitProcess(int status) {
  std::fflush(nullptr);
  _exit(status);
}

std::FILE* openForWriting(const std::string& name) { return std::fopen(name.c_str(), "wb"); }

std::string environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? value : "null";
}

std::string decodeDefaultCharset(const std::string& bytes) { return bytes; }

}  // namespace testjvm
