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
//
// READY is written once the objects are held. Exit code 2: the attack could not be set up.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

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

InstanceBlock* mapBlock(HANDLE mapping) {
  return mapping == nullptr
             ? nullptr
             : static_cast<InstanceBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
}

int attack(const std::string& mode, const ChannelObjects& names, const std::string& capture) {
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
  if (!attack(mode, names, argc > 4 ? argv[4] : "")) {
    std::fprintf(stderr, "instance_attacker: %s failed: %lu\n", mode.c_str(), GetLastError());
    return kNotSetUp;
  }
  writeFileText(argv[3], "ready", 5);
  Sleep(INFINITE);
  return 0;
}
