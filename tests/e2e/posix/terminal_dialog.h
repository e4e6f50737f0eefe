// The runtime-not-found dialog as a terminal conversation. The launcher runs on a real
// pseudo-terminal as its controlling terminal and standard input, while its standard output
// and error go to files: what the user sees on the terminal stays apart from the error lines.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace zemra::test {

using Environment = std::vector<std::pair<std::string, std::string>>;

// What the dialog shows before its first answer.
extern const char* const kDialogIntroduction;

// One start of the launcher, on a new pseudo-terminal or with no terminal at all.
class LauncherRun {
 public:
  LauncherRun(const std::string& program, const std::filesystem::path& logs,
              const Environment& environment, bool onTerminal,
              const std::filesystem::path& workingDirectory);
  LauncherRun(const LauncherRun&) = delete;
  LauncherRun& operator=(const LauncherRun&) = delete;
  ~LauncherRun();

  // Reads the terminal until `text` has appeared on it; false when the launcher ends first or
  // shows nothing more for a long while (it would be waiting for something else).
  bool waitFor(const std::string& text);

  void type(const std::string& keys);

  // Waits for the end, reading the terminal to the last byte; the exit status. A launcher
  // that stays silent on its terminal without ending waits for an answer the test does not
  // expect to give: it is ended by a signal, which no expected status matches.
  int finish();

  // Everything the terminal showed, typed echoes included, with its CR LF as LF.
  const std::string& screen() const { return screen_; }
  std::string output() const { return readFile(outputFile_); }
  std::string errors() const { return readFile(errorFile_); }

 private:
  bool readTerminal();

  std::filesystem::path outputFile_;
  std::filesystem::path errorFile_;
  int terminal_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  bool closed_ = false;
  std::string screen_;
};

// An application folder with the launcher and its INI file, a per-user data folder, a home
// folder, and an empty folder of installed runtimes, so that nothing but the user's answer
// can name a runtime.
class TerminalDialog : public ::testing::Test {
 protected:
  TerminalDialog();

  LauncherRun start(bool onTerminal = true, const std::string& extraIni = "");

  const std::filesystem::path& root() const { return root_.path(); }
  std::string path(const std::string& relative) const { return root_.file(relative); }
  std::filesystem::path launcherIni() const { return root_.path() / "app" / "app.ini"; }
  std::filesystem::path userIni() const {
    return root_.path() / "config" / "Demo" / "D-1" / "app.ini";
  }
  std::string rememberedFolder() const;
  // A folder holding an empty file named like a client JVM library.
  std::string fakeRuntime(const std::string& relative) const;
  bool nothingWritten() const;

  static inline const std::string kIni =
      "[Java Runtime Environment]\nMain Class=App\n"
      "[Product Information]\nProduct Name=Demo\nProduct Code=D-1\n";

 private:
  TempFolder root_;
  std::string program_;
  int runs_ = 0;
};

}  // namespace zemra::test
