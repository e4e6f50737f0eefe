// The splash screen that a start shows while the JVM starts: "-splash:<image>" among the VM
// parameters, or else the main jar's "SplashScreen-Image", as java takes them. The runtime's
// own splash library shows the picture; the JVM never sees the option, and
// java.awt.SplashScreen inside the application finds the same picture, since it loads the
// same library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "jvm/java_launch.h"

namespace zemra {

inline constexpr std::string_view kSplashOptionPrefix = "-splash:";

// What a "-splash:" option names: a picture, or the empty text (no picture at all, not even
// the main jar's); none for any other option.
std::optional<std::string> splashPictureOf(std::string_view option);

class SplashScreen {
 public:
  // Shows nothing.
  SplashScreen() = default;
  // Shows `picture` (a file relative to the current folder, or the bytes of a jar's entry)
  // through the splash library of the runtime at `runtimeHome`. A runtime without one (a
  // headless runtime), a picture it cannot read or a system without a display show nothing,
  // and the start goes on, as java's.
  SplashScreen(const std::string& runtimeHome, const SplashPicture& picture);
  // Takes the image away unless the application runs.
  ~SplashScreen();
  SplashScreen(const SplashScreen&) = delete;
  SplashScreen& operator=(const SplashScreen&) = delete;

  // `main` has been called: from now on the application takes the image away (its first
  // window does), or the end of the process does.
  void leaveToApplication() { close_ = nullptr; }

 private:
  using CloseFunction = void (*)();
  CloseFunction close_ = nullptr;
};

}  // namespace zemra
