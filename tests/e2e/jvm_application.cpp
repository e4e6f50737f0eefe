/*
 * Builds a temporary application folder for end-to-end tests: the constructor puts a copy of the
 * launcher named "app" into a fresh temporary folder, configure writes app.ini beside it, and the
 * run methods start that launcher. ApplicationSettings holds values by key and checks each key
 * against settingKeys() whenever it is indexed. iniText walks settingKeys() in its own order to
 * group the lines under section headers. The launcher sees a setting only if configure was called
 * after that setting was changed.
 */
#include "e2e/jvm_application.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "config/launcher_ini.h"
#include "e2e/launch_support.h"

namespace zemra::test {

ApplicationSettings::ApplicationSettings()
    : values_{{"Main Class", "com.example.App"}, {"Class Path", "app.jar"}} {}

std::string& ApplicationSettings::operator[](const std::string& key) {
  const auto keys = settingKeys();
  // The check runs on every access, reads included, because operator[] is the only way in; a key
  // that settingKeys() lacks is recorded as a test failure.
  const bool read = std::any_of(keys.begin(), keys.end(),
                                [&key](const SettingKey& known) { return key == known.key; });
  if (!read) ADD_FAILURE() << "the launcher reads no key \"" << key << "\"";
  // The unknown key is still inserted, so the test goes on, but iniText never writes it because it
  // iterates only settingKeys().
  return values_[key];
}

std::string ApplicationSettings::iniText() const {
  std::string text;
  // Starts empty, so the first written key opens its section unless that section's own name is
  // empty.
  std::string_view section;
  for (const SettingKey& key : settingKeys()) {
    const auto value = values_.find(key.key);
    // Keys never set and keys set to an empty string are both skipped; clearing a value through
    // operator[] therefore removes its line from the file.
    if (value == values_.end() || value->second.empty()) continue;
    // A header is written only when the section differs from that of the previous written key, so
    // keys of one section that are adjacent in settingKeys() share one header.
    if (section != key.section) text += "[" + std::string(key.section) + "]\n";
    section = key.section;
    text += std::string(key.key) + "=" + value->second + "\n";
  }
  return text;
}

// folder_ is declared before launcher_, so it is already constructed when its path is handed to
// installLauncher here.
Application::Application() : launcher_(installLauncher(folder_.path(), "app")) {}

void Application::configure(const ApplicationSettings& settings) const {
  writeFile(folder() / "app.ini", settings.iniText());
}

ProcessResult Application::run(const std::vector<std::string>& arguments) const {
  // The application's own folder is the working directory; runIn is the variant that chooses
  // another.
  return runProcess(launcher_, arguments, folder().string());
}

ProcessResult Application::runIn(const std::string& workingDirectory,
                                 const std::vector<std::string>& arguments) const {
  return runProcess(launcher_, arguments, workingDirectory);
}

ProcessResult Application::runCapturingErrors(const std::vector<std::string>& arguments) const {
  return runProcessCapturingErrors(launcher_, arguments, folder().string());
}

}  // namespace zemra::test
