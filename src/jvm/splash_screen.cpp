#include "jvm/splash_screen.h"

#include "platform/conventions.h"
#include "platform/dynamic_library.h"
#include "platform/runtime_layout.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The splash library's exports that a start uses (C calling convention, undecorated).
using InitFunction = void (*)();
using SetFileJarNameFunction = void (*)(const char* file, const char* jar);
using LoadFileFunction = int (*)(const char* file);
using LoadMemoryFunction = int (*)(void* bytes, int size);

// The export `name` of the splash library, or false with a trace line that names it.
template <typename Function>
bool findExport(const platform::PermanentLibrary& library, const char* name, Function& entry) {
  platform::SystemError error;
  if (library.findFunction(name, entry, error)) return true;
  trace("splash screen: no %s: %s", name, error.text.c_str());
  return false;
}

}  // namespace

std::optional<std::string> splashPictureOf(std::string_view option) {
  if (!option.starts_with(kSplashOptionPrefix)) return std::nullopt;
  return std::string(option.substr(kSplashOptionPrefix.size()));
}

SplashScreen::SplashScreen(const std::string& runtimeHome, const SplashPicture& picture) {
  const std::string path =
      runtimeHome + platform::kPathSeparator + platform::splashLibraryLocation();
  // Never unloaded: the application's java.awt.SplashScreen uses the same library.
  platform::PermanentLibrary library;
  platform::SystemError error;
  if (!library.load(path, error)) {
    trace("splash screen: %s: %s", path.c_str(), error.text.c_str());
    return;
  }
  InitFunction init = nullptr;
  SetFileJarNameFunction setFileJarName = nullptr;
  LoadFileFunction loadFile = nullptr;
  LoadMemoryFunction loadMemory = nullptr;
  CloseFunction close = nullptr;
  if (!findExport(library, "SplashInit", init) ||
      !findExport(library, "SplashSetFileJarName", setFileJarName) ||
      !findExport(library, "SplashLoadFile", loadFile) ||
      !findExport(library, "SplashLoadMemory", loadMemory) ||
      !findExport(library, "SplashClose", close)) {
    return;
  }
  init();
  // The library decodes the bytes before it returns (it never writes to them), and the
  // settings bound them far below INT_MAX.
  std::string bytes = picture.bytes;
  const int shown = picture.jar.empty() ? loadFile(picture.name.c_str())
                                        : loadMemory(bytes.data(), static_cast<int>(bytes.size()));
  if (shown == 0) {
    trace("splash screen: %s is not shown (no such picture, or no display)", picture.name.c_str());
    return;
  }
  // The names that java.awt.SplashScreen.getImageURL gives the application (loading the
  // picture forgets earlier ones).
  setFileJarName(picture.name.c_str(), picture.jar.empty() ? nullptr : picture.jar.c_str());
  trace("splash screen: %s%s%s", picture.name.c_str(), picture.jar.empty() ? "" : " of ",
        picture.jar.c_str());
  close_ = close;
}

SplashScreen::~SplashScreen() {
  if (close_ != nullptr) close_();
}

}  // namespace zemra
