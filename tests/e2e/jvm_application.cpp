#include "e2e/jvm_application.h"

#include "e2e/launch_support.h"

namespace zemra::test {
namespace {

void addLine(std::string& text, const char* key, const std::string& value) {
  if (!value.empty()) text += std::string(key) + "=" + value + "\n";
}

}  // namespace

std::string ApplicationSettings::iniText() const {
  std::string text = "[Java Runtime Environment]\n";
  addLine(text, "Main Class", mainClass);
  addLine(text, "Main Jar", mainJar);
  addLine(text, "JRE Path", jrePath);
  addLine(text, "JVM Type", jvmType);
  addLine(text, "Virtual Machine Parameters", vmParameters);
  addLine(text, "Library Path", libraryPath);
  addLine(text, "System Path", systemPath);
  addLine(text, "Startup Cache", startupCache);
  text += "[Class Path]\n";
  addLine(text, "Class Path", classPath);
  text += "[Application]\n";
  addLine(text, "Output File", outputFile);
  addLine(text, "Error File", errorFile);
  addLine(text, "Log Size Limit", logSizeLimit);
  addLine(text, "Logs Kept", logsKept);
  addLine(text, "Failure Check", failureCheck);
  addLine(text, "Arguments", arguments);
  addLine(text, "Application Type", applicationType);
  addLine(text, "Restart Exit Code", restartExitCode);
  text += "[Product Information]\n";
  addLine(text, "Product Name", productName);
  addLine(text, "Product Code", productCode);
  return text;
}

Application::Application() : launcher_(installLauncher(folder_.path(), "app")) {}

void Application::configure(const ApplicationSettings& settings) const {
  writeFile(folder() / "app.ini", settings.iniText());
}

ProcessResult Application::run(const std::vector<std::string>& arguments) const {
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
