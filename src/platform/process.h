// The running process: its executable, its command line, its locale; the programs it starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_error.h"

namespace zemra::platform {

// The executable's full path; false with the system's error.
bool executablePath(std::string& path, SystemError& error);

// The whole command line as one UTF-16 text, program name included, where the system hands
// it over that way (Windows). False where the system hands over a vector (POSIX).
bool wholeCommandLine(std::u16string& line);

// Between an argument as the launcher holds it and native text, the process's narrow texts
// (a JVM option, a service's start parameter). On Windows arguments are UTF-8 and native text
// is in the ANSI code page, where a character it lacks becomes "?" (or a close letter the
// code page names for it); on POSIX both are the same bytes.
std::string nativeTextOfArgument(const std::string& argument);
std::string argumentOfNativeText(const std::string& nativeText);

// Makes the calling thread use the system's default locale for its texts.
void useSystemDefaultLocale();

// Names the process's application to the taskbar, which groups and pins its windows under
// that name (Windows: the explicit App User Model ID; to be set before the process shows a
// window). Systems without such a name ignore it, with a trace line. False with the system's
// error.
bool nameApplicationForTaskbar(const std::string& id, SystemError& error);

// A program that runs apart from the process that starts it, for work whose end nobody waits
// for.
struct DetachedProgram {
  std::string executable;
  std::vector<std::string> arguments;  // those after the program's name
  // The file that gets its standard output and error (made with mode 0600, no link followed at
  // its place, emptied); empty: the null device.
  std::string log;
  // A lock file this process holds, which the program holds as well until it ends.
  FileHandle heldLock = kNoFileHandle;
};

// Starts `program` detached from this process: in a session of its own (Windows: without a
// console), at a low priority, with its standard input on the null device and nothing else of
// this process's open files but the log and `heldLock`. Returns as soon as the program runs,
// never waiting for its end; false with the system's error.
bool startDetached(const DetachedProgram& program, SystemError& error);

// How this process was started, kept from before the launcher changes any of it: its
// executable, its arguments, its current folder and its environment (POSIX: and the signals
// it had blocked), so that it can be started once more in the same way.
class OriginalStart {
 public:
  // Takes them now. `argv` are the arguments as main received them (Windows takes the whole
  // command line from the system instead). `ownVariable` names a variable of the launcher's
  // own: its value is kept apart, and it is removed from the environment kept and from the
  // process's, so that nothing the process starts sees it.
  static OriginalStart capture(int argc, char** argv, const std::string& ownVariable);

  // The value that `ownVariable` had; empty when it was not set.
  const std::string& ownValue() const { return ownValue_; }

  // Starts the executable once more as this process was started, with `ownVariable` set to
  // `value`, and with nothing that this process opened. POSIX replaces this process, which
  // keeps its id and its parent, and returns only when it cannot; Windows starts a new
  // process and returns true once it runs. False with the system's error.
  bool startAgain(const std::string& value, SystemError& error) const;

 private:
  struct Native;
  std::shared_ptr<const Native> native_;
  std::string ownVariable_;
  std::string ownValue_;
};

}  // namespace zemra::platform
