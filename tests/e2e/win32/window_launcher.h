// The window launcher (GUI subsystem) in the place of the console launcher.
#pragma once

#include <filesystem>
#include <string>

namespace zemra::test {

// Copies the window launcher into `folder` (made when missing) as `name` + ".exe"; the copy's
// path.
inline std::string installWindowLauncher(const std::filesystem::path& folder,
                                         const std::string& name) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / (name + ".exe");
  std::filesystem::copy_file(ZEMRA_WINDOW_LAUNCHER_PATH, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

}  // namespace zemra::test
