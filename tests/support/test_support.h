// Helpers shared by the test programs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zemra::test {

// A fresh folder of the test's own, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  // The same inside `base` rather than the system's temporary folder.
  explicit TempFolder(const std::filesystem::path& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // `relative` inside the folder, as a text with the platform's separators.
  std::string file(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);

// True when `part` occurs in `text`.
bool contains(const std::string& text, const std::string& part);

// The lines of a text, without their line feeds.
std::vector<std::string> linesOf(const std::string& text);

// True when one of `lines` is `line` exactly.
bool hasLine(const std::vector<std::string>& lines, const std::string& line);

// Sets (or, with no value, removes) an environment variable until the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

void setEnvironment(const std::string& name, const std::optional<std::string>& value);

// A UTF-8 text in the process's narrow encoding (the ANSI code page on Windows).
std::string narrow(const std::string& utf8);

// A description as the name of a parameterised test: letters and digits kept, any other
// character "_".
std::string testNameOf(std::string description);

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that have a `name`.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return testNameOf(info.param.name);
  }
};

struct ProcessResult {
  int exitCode = 0;    // the process's own status: 255 (POSIX) or -1 (Windows) for exit(-1)
  std::string output;  // standard output, with CR LF turned into LF
  std::string errors;  // standard error likewise, when it is captured
};

// The exit status of a process whose entry point returned -1.
extern const int kFailureExitCode;

// The exit status that a process shows for the code it exits with: the low byte of the code
// on POSIX, the whole code on Windows.
int statusOf(int exitCode);

// Runs a program to its end with standard output captured; standard error is inherited.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory = {});

// The same with standard error captured as well, in `errors`.
ProcessResult runProcessCapturingErrors(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        const std::string& workingDirectory = {});

}  // namespace zemra::test
