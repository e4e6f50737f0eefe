// The splash screen that a start shows while the JVM starts: "-splash:<image>" among the VM
// parameters, as java takes it. The runtime's own splash library shows the image; the JVM never
// sees the option, and java.awt.SplashScreen inside the application finds the same image,
// since it loads the same library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zemra {

inline constexpr std::string_view kSplashOptionPrefix = "-splash:";

// Takes every "-splash:" option out of `options` and returns the image that the last one
// names; none when there is no such option or the last one names nothing.
std::optional<std::string> takeSplashOption(std::vector<std::string>& options);

class SplashScreen {
 public:
  // Shows nothing.
  SplashScreen() = default;
  // Shows the image file `image` (relative to the current folder) through the splash library
  // of the runtime at `runtimeHome`. A runtime without one (a headless runtime), an image it
  // cannot read or a system without a display show nothing, and the start goes on, as java's.
  SplashScreen(const std::string& runtimeHome, const std::string& image);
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
