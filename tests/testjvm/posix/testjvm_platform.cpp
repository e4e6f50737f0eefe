/*
 * Provides the POSIX side of the test JVM library: finding the folder of the loaded library,
 * reading the calling thread's stack size, ending the process, reading the environment and
 * converting text with iconv. Conversion always produces UTF-8. UTF-16 code units are first laid
 * out as UTF-16LE bytes and then handed to decodeCharset, which puts U+FFFD in place of each byte
 * it cannot decode instead of failing.
 */
#include "testjvm/testjvm_platform.h"

#include <dlfcn.h>
#include <iconv.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace testjvm {

std::string libraryFolder() {
  Dl_info info{};
  // dladdr on a function of this library names the shared object that holds it, so the folder is
  // the library's own and not the process's; if the lookup fails, the current folder is used.
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || info.dli_fname == nullptr) {
    return "./";
  }
  const std::string path = info.dli_fname;
  // Keeps the trailing slash: "/rt/lib/server/libjvm.so" gives "/rt/lib/server/".
  return path.substr(0, path.rfind('/') + 1);
}

long long currentThreadStackSize() {
  pthread_attr_t attributes;
  // A thread whose attributes cannot be read reports a stack size of 0.
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return 0;
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return static_cast<long long>(size);
}

void exitProcess(int status) {
  // _exit skips stdio's flushing, so all buffered output is written first.
  std::fflush(nullptr);
  _exit(status);
}

std::FILE* openForWriting(const std::string& name) { return std::fopen(name.c_str(), "wb"); }

std::string environmentVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // An unset variable reads as the text "null", which keeps it apart from an empty value.
  return value != nullptr ? value : "null";
}

std::string taskbarApplicationName() { return "none"; }

std::string decodeDefaultCharset(const std::string& bytes) { return bytes; }

std::string platformNativeEncoding() { return "UTF-8"; }

std::string utf8OfUtf16(const std::u16string& units) {
  auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  std::string littleEndian;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char16_t unit = units[i];
    // A valid pair is copied as two units and lone surrogates become U+FFFD; {0xD83D, 0xDE00}
    // gives the bytes 3D D8 00 DE.
    if (isHigh(unit) && i + 1 < units.size() && isLow(units[i + 1])) {
      littleEndian += static_cast<char>(unit & 0xFF);
      littleEndian += static_cast<char>(unit >> 8);
      unit = units[++i];
    } else if (isHigh(unit) || isLow(unit)) {
      unit = u'\uFFFD';  // iconv would stop at it
    }
    littleEndian += static_cast<char>(unit & 0xFF);
    littleEndian += static_cast<char>(unit >> 8);
  }
  std::string utf8;
  decodeCharset(littleEndian, "UTF-16LE", utf8);
  return utf8;
}

bool decodeCharset(const std::string& bytes, const std::string& name, std::string& utf8) {
  iconv_t converter = iconv_open("UTF-8", name.c_str());
  // A charset that iconv cannot open makes the whole call fail and leaves utf8 untouched.
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  utf8.clear();
  std::string input = bytes;
  char* in = input.data();
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char buffer[256];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only means the 256-byte buffer filled, and the loop goes on with it emptied; any other
    // failure consumes one input byte, so a bad byte cannot stall the loop.
    if (converted == static_cast<std::size_t>(-1) && errno != E2BIG) {
      utf8 += "\xEF\xBF\xBD";  // U+FFFD for a malformed or incomplete byte
      ++in;
      --inLeft;
    }
  }
  iconv_close(converter);
  return true;
}

}  // namespace testjvm
