#include "platform/win32/instance_objects.h"

#include <sddl.h>

#include <utility>
#include <vector>

#include "platform/text.h"

namespace zemra::platform {
namespace {

// The SID of the user this process runs as, in its string form ("S-1-5-21-...").
bool userSid(std::string& sid, SystemError& error) {
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
    error = withContext("the process's token cannot be read", lastSystemError());
    return false;
  }
  const UniqueHandle token(opened);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<char> buffer(size);
  char* text = nullptr;
  if (size == 0 || !GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size) ||
      !ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
    error = withContext("the user's SID cannot be read", lastSystemError());
    return false;
  }
  sid = text;
  LocalFree(text);
  return true;
}

// The image path of a process, as the system reports it for every process alike.
bool imagePath(HANDLE process, std::wstring& path) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD size = static_cast<DWORD>(buffer.size());
    if (QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) {
      path.assign(buffer.data(), size);
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= 32768) return false;
    buffer.resize(buffer.size() * 2);
  }
}

bool sameImage(HANDLE process, SystemError& error) {
  std::wstring own;
  std::wstring other;
  if (!imagePath(GetCurrentProcess(), own) || !imagePath(process, other)) {
    error = withContext("the owner's executable cannot be read", lastSystemError());
    return false;
  }
  if (CompareStringOrdinal(own.c_str(), static_cast<int>(own.size()), other.c_str(),
                           static_cast<int>(other.size()), TRUE) != CSTR_EQUAL) {
    error = {0, "the owner runs another executable"};
    return false;
  }
  return true;
}

}  // namespace

bool channelObjectNames(const std::string& channel, unsigned attempt, ChannelObjectNames& names,
                        SystemError& error) {
  std::string sid;
  if (!userSid(sid, error)) return false;
  const std::string hash = textHash(channel);
  // A "|" never stands in a path, nor in a SID: the three names stay apart from every other.
  std::string base = "Local\\zemra-" + sid + "-" + hash;
  if (attempt > 0) base += "-" + std::to_string(attempt);
  names = {base, base + "|hand-over", base + "|request"};
  return true;
}

UserOnlySecurity::~UserOnlySecurity() { LocalFree(attributes_.lpSecurityDescriptor); }

bool UserOnlySecurity::build(SystemError& error) {
  std::string sid;
  if (!userSid(sid, error)) return false;
  // Owned by the user, who alone is allowed, with every right; "P": nothing inherited.
  const std::string descriptor = "O:" + sid + "D:P(A;;GA;;;" + sid + ")";
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(
          descriptor.c_str(), SDDL_REVISION_1, &attributes_.lpSecurityDescriptor, nullptr)) {
    error = withContext("the user-only security descriptor cannot be made", lastSystemError());
    return false;
  }
  return true;
}

bool openOwnCopy(DWORD processId, DWORD listenerThread, UniqueHandle& process, SystemError& error) {
  // Kept open from here on: the id cannot pass to another process while it is held.
  UniqueHandle opened(
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId));
  if (!opened.valid()) {
    error = withContext("the owner's process cannot be opened", lastSystemError());
    return false;
  }
  if (WaitForSingleObject(opened.get(), 0) != WAIT_TIMEOUT) {
    error = {0, "the owner's process has ended"};
    return false;
  }
  if (!sameImage(opened.get(), error)) return false;
  const UniqueHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, listenerThread));
  if (!thread.valid() || GetProcessIdOfThread(thread.get()) != processId) {
    error = {0, "the listener is not a thread of the owner"};
    return false;
  }
  process = std::move(opened);
  return true;
}

}  // namespace zemra::platform
