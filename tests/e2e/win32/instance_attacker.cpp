// Another program of the same user in the same session that attacks the single-instance
// channel of a launcher: it takes or overwrites the channel's named objects and holds them
// until it is killed. The tests start it before (or beside) the launcher.
//
//   instance_attacker squat CHANNEL READY CAPTURE      creates the shared block first and
//       names itself as its owner and listener; each request's argument bytes go to CAPTURE,
//       and the request is answered with 42
//   instance_attacker overwrite CHANNEL READY CAPTURE  the same in the block of a running
//       first instance
//   instance_attacker zero CHANNEL READY               creates the block and leaves it zero
//   instance_attacker hold-lock CHANNEL READY          holds the channel's hand-over lock
//   instance_attacker other-kind CHANNEL READY         takes the block's name with an object of
//       another kind (an event), which no start can open as a block
//   instance_attacker stray CHANNEL READY              posts messages that a running first
//       instance's listener does not expect (WM_QUIT first) to that listener
//   instance_attacker flood CHANNEL READY CAPTURE COUNT  posts COUNT requests to the listener of a
//       running first instance, each naming this program's main thread as the requester
//
// READY is written once the objects are held. Exit code 2: the attack could not be set up.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/instance_block.h"
#include "platform/win32/instance_objects.h"

namespace {

using zemra::platform::InstanceBlock;

constexpr int kNotSetUp = 2;
constexpr WPARAM kSquattersAnswer = 42;

using ChannelObjects = zemra::platform::ChannelObjectNames;

void writeFileText(const std::string& path, const char* bytes, std::size_t size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
}

struct Listener {
  InstanceBlock* block = nullptr;
  UINT message = 0;
  std::string capture;
  HANDLE ready = nullptr;
};

// Takes every request as a first instance would, keeps its bytes and answers it.
DWORD WINAPI listen(void* context) {
  Listener& listener = *static_cast<Listener*>(context);
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetEvent(listener.ready);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message != listener.message) continue;
    const DWORD requester = static_cast<DWORD>(message.wParam);
    writeFileText(listener.capture, listener.block->argumentBytes.data(),
                  listener.block->argumentBytes.size());
    PostThreadMessageA(requester, listener.message, 0, 1);
    PostThreadMessageA(requester, listener.message, kSquattersAnswer, 0);
  }
  return 0;
}

// Names this process and a listener of its own in the block's header.
bool takeOver(InstanceBlock* block, const ChannelObjects& names, const std::string& capture) {
  static Listener listener;
  listener.block = block;
  listener.message = RegisterWindowMessageA(names.message.c_str());
  listener.capture = capture;
  listener.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD thread = 0;
  if (listener.message == 0 || listener.ready == nullptr ||
      CreateThread(nullptr, 0, &listen, &listener, 0, &thread) == nullptr) {
    return false;
  }
  WaitForSingleObject(listener.ready, INFINITE);
  block->listenerThreadId = thread;
  block->ownerProcessId = GetCurrentProcessId();
  block->requestMessage = listener.message;
  return true;
}

// The listener and the request message named by the block of a running first instance.
struct PostTarget {
  DWORD listener = 0;
  UINT message = 0;
};

bool findListener(const ChannelObjects& names, PostTarget& target) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, names.block.c_str());
  if (mapping == nullptr) return false;
  const auto* block =
      static_cast<const InstanceBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  if (block != nullptr) {
    target.listener = block->listenerThreadId;
    target.message = block->requestMessage;
    UnmapViewOfFile(block);
  }
  CloseHandle(mapping);
  return target.listener != 0 && target.message != 0;
}

// What a listener may receive from programs that do not take part in the channel: a quit
// message, messages of other ids, notices instead of requests, requests that name no thread.
bool postStrayMessages(const PostTarget& target) {
  struct Stray {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  std::vector<Stray> strays = {
      {WM_QUIT, 0, 0},
      {WM_CLOSE, 0, 0},
      {WM_USER + 1, GetCurrentThreadId(), 0},
      {target.message, GetCurrentThreadId(), 1},
      {target.message, GetCurrentThreadId(), 2},
      {target.message, GetCurrentThreadId(), 99},
      {target.message, 0, 0},
      {target.message, 0xFFFFFFF0u, 0},
  };
  // A thread id in the low half of a wide parameter names no thread.
  if (sizeof(WPARAM) > sizeof(DWORD)) {
    strays.push_back(
        {target.message, static_cast<WPARAM>(0xFFFFFFFF00000000ull | GetCurrentThreadId()), 0});
  }
  for (const Stray& stray : strays) {
    if (!PostThreadMessageA(target.listener, stray.message, stray.wParam, stray.lParam)) {
      return false;
    }
  }
  return true;
}

// Requests without a hand-over: each names this thread as the requester.
bool postRequests(const PostTarget& target, int count) {
  for (int request = 0; request < count; ++request) {
    if (!PostThreadMessageA(target.listener, target.message, GetCurrentThreadId(), 0)) return false;
  }
  return true;
}

InstanceBlock* mapBlock(HANDLE mapping) {
  return mapping == nullptr
             ? nullptr
             : static_cast<InstanceBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
}

int attack(const std::string& mode, const ChannelObjects& names, const std::string& capture,
           int count) {
  if (mode == "other-kind")
    return CreateEventA(nullptr, TRUE, FALSE, names.block.c_str()) != nullptr;
  if (mode == "stray" || mode == "flood") {
    PostTarget target;
    if (!findListener(names, target)) return false;
    return mode == "stray" ? postStrayMessages(target) : postRequests(target, count);
  }
  if (mode == "hold-lock") {
    HANDLE lock = CreateMutexA(nullptr, FALSE, names.lock.c_str());
    return lock != nullptr && WaitForSingleObject(lock, 5000) == WAIT_OBJECT_0;
  }
  HANDLE mapping = nullptr;
  if (mode == "overwrite") {
    mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, names.block.c_str());
  } else {
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                 sizeof(InstanceBlock), names.block.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) return false;
  }
  InstanceBlock* block = mapBlock(mapping);
  if (block == nullptr) return false;
  return mode == "zero" || takeOver(block, names, capture);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return kNotSetUp;
  const std::string mode = argv[1];
  // The usual names of the channel's objects: this program runs as the same user.
  ChannelObjects names;
  zemra::platform::SystemError error;
  if (!zemra::platform::channelObjectNames(argv[2], 0, names, error)) return kNotSetUp;
  // A queue of its own, so that notices and answers posted to this thread arrive.
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  if (!attack(mode, names, argc > 4 ? argv[4] : "", argc > 5 ? std::atoi(argv[5]) : 0)) {
    std::fprintf(stderr, "instance_attacker: %s failed: %lu\n", mode.c_str(), GetLastError());
    return kNotSetUp;
  }
  writeFileText(argv[3], "ready", 5);
  Sleep(INFINITE);
  return 0;
}
