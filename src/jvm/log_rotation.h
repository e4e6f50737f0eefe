// The files of "Output File" and "Error File" when "Log Size Limit" is set: a file that would
// grow past the limit is renamed "<name>.1" (an older ".1" becomes ".2", and so on) and a new
// one is begun, always between two lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "jvm/java_launch.h"
#include "platform/file_system.h"
#include "platform/mutex.h"
#include "ui/failure.h"

namespace zemra {

struct LogRotation {
  std::uint64_t sizeLimit = 0;  // bytes a file may hold before the next line begins a new one
  int kept = 5;                 // rotated files kept: "<name>.1" to "<name>.<kept>"
};

// "Log Size Limit" and "Logs Kept" read: none without a limit, a failure that names the key for
// a value that is no size or count.
Expected<std::optional<LogRotation>> logRotationOf(const JvmSettings& settings);

// One rotating file, written by any number of threads. A write of part of a line goes on into
// the file the line began in, so that no line is split between two files: a file holds at most
// the limit plus one line, and a line longer than the limit has a file of its own. What is
// written goes straight to the file, so that a crash of the process keeps every line before it.
class RotatingLog {
 public:
  RotatingLog(std::string path, LogRotation rotation)
      : path_(std::move(path)), rotation_(rotation) {}

  // Opens the file to be appended to: what is there is kept.
  bool open(platform::SystemError& error);

  // Appends `bytes`, beginning a new file before a line that would not fit. A file that cannot
  // be renamed is said once on standard error, and writing goes on in it.
  bool write(std::string_view bytes, platform::SystemError& error);

  const std::string& path() const { return path_; }

 private:
  // Renames the file and the older ones up a number and opens a new one; where a rename fails,
  // the same file is opened again and nothing older is touched.
  bool rotate(platform::SystemError& error) REQUIRES(mutex_);
  bool shiftRotatedFiles(platform::SystemError& error) REQUIRES(mutex_);
  std::string rotatedName(int number) const { return path_ + "." + std::to_string(number); }

  const std::string path_;
  const LogRotation rotation_;
  Mutex mutex_;
  platform::AppendingFile file_ GUARDED_BY(mutex_);
  bool atLineStart_ GUARDED_BY(mutex_) = true;
  // After a failed rotation: the size from which the next one is tried.
  std::uint64_t nextTry_ GUARDED_BY(mutex_) = 0;
  bool failureSaid_ GUARDED_BY(mutex_) = false;
};

}  // namespace zemra
