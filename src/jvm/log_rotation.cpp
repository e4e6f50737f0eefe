#include "jvm/log_rotation.h"

#include <limits>

#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The largest rotated-file number: enough for any retention, small enough that a rotation's
// renames stay few.
constexpr std::uint64_t kMostKept = 100000;

// A decimal number of at most `most`; nothing else.
std::optional<std::uint64_t> decimalNumber(std::string_view text, std::uint64_t most) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// "10M", "512K", "1G" (in either case, of 1024) or a number of bytes; at least one byte.
std::optional<std::uint64_t> sizeOf(std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k':
      case 'K':
        unit = 1ULL << 10;
        break;
      case 'm':
      case 'M':
        unit = 1ULL << 20;
        break;
      case 'g':
      case 'G':
        unit = 1ULL << 30;
        break;
      default:
        break;
    }
    if (unit > 1) text.remove_suffix(1);
  }
  const std::optional<std::uint64_t> count =
      decimalNumber(text, std::numeric_limits<std::uint64_t>::max() / unit);
  if (!count || *count == 0) return std::nullopt;
  return *count * unit;
}

}  // namespace

Expected<std::optional<LogRotation>> logRotationOf(const JvmSettings& settings) {
  if (settings.logSizeLimit.empty()) return std::optional<LogRotation>();
  LogRotation rotation;
  const std::optional<std::uint64_t> limit = sizeOf(settings.logSizeLimit);
  if (!limit) return failureOf({kMsgLogSizeLimitInvalid, {settings.logSizeLimit}});
  rotation.sizeLimit = *limit;
  if (!settings.logsKept.empty()) {
    const std::optional<std::uint64_t> kept = decimalNumber(settings.logsKept, kMostKept);
    if (!kept) return failureOf({kMsgLogsKeptInvalid, {settings.logsKept}});
    rotation.kept = static_cast<int>(*kept);
  }
  trace("log rotation: a new file past %llu bytes, %d kept",
        static_cast<unsigned long long>(rotation.sizeLimit), rotation.kept);
  return std::optional<LogRotation>(rotation);
}

bool RotatingLog::open(platform::SystemError& error) {
  MutexLock lock(mutex_);
  return file_.open(path_, error);
}

bool RotatingLog::write(std::string_view bytes, platform::SystemError& error) {
  MutexLock lock(mutex_);
  if (!file_.isOpen() && !file_.open(path_, error)) return false;
  // `bytes` goes out in as few writes as the rotations between its lines allow.
  std::size_t pending = 0;  // where the bytes not yet written begin
  std::size_t lineStart = 0;
  bool atLineStart = atLineStart_;
  while (lineStart < bytes.size()) {
    const std::size_t end = bytes.find('\n', lineStart);
    const std::size_t lineEnd = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::uint64_t before = file_.size() + (lineStart - pending);
    if (atLineStart && before > 0 && before + (lineEnd - lineStart) > rotation_.sizeLimit &&
        before >= nextTry_) {
      if (!file_.write(bytes.substr(pending, lineStart - pending), error)) return false;
      pending = lineStart;
      if (!rotate(error)) return false;
    }
    atLineStart = end != std::string_view::npos;
    lineStart = lineEnd;
  }
  atLineStart_ = atLineStart;
  return file_.write(bytes.substr(pending), error);
}

bool RotatingLog::rotate(platform::SystemError& error) {
  file_.close();
  platform::SystemError renaming;
  const bool rotated = shiftRotatedFiles(renaming);
  if (!file_.open(path_, error)) return false;
  if (rotated) {
    nextTry_ = 0;
    return true;
  }
  // Tried again once another limit's worth has been written.
  nextTry_ = file_.size() + rotation_.sizeLimit;
  if (!failureSaid_) {
    failureSaid_ = true;
    reportOnErrorStream(composeMessage({kMsgLogFileNotRotated, {path_, renaming.text}}));
  }
  trace("log rotation: %s: %s", path_.c_str(), renaming.text.c_str());
  return true;
}

bool RotatingLog::shiftRotatedFiles(platform::SystemError& error) {
  if (rotation_.kept == 0) {
    if (platform::removeFile(path_)) return true;
    error = platform::lastSystemError();
    return false;
  }
  // The files move up as far as the first free number; with none free, the oldest goes.
  int free = 1;
  while (free < rotation_.kept && platform::pathExists(rotatedName(free))) ++free;
  if (free == rotation_.kept && platform::pathExists(rotatedName(free)) &&
      !platform::removeFile(rotatedName(free))) {
    error = platform::lastSystemError();
    return false;
  }
  for (int number = free - 1; number >= 1; --number) {
    if (!platform::replaceFile(rotatedName(number), rotatedName(number + 1), error)) return false;
  }
  return platform::replaceFile(path_, rotatedName(1), error);
}

}  // namespace zemra
