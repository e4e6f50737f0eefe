#include "platform/instance_transport.h"

#include <windows.h>

#include <cstring>

#include "platform/instance_workers.h"
#include "platform/trace.h"
#include "platform/win32/unique_handle.h"

namespace zemra::platform {
namespace {

// lParam of the notice that tells a later start that the first instance has taken its copy
// of the arguments; requests and answers carry 0.
constexpr LPARAM kArgumentsCopied = 1;

// A character that no file path holds keeps the lock's name apart from every channel name:
// mappings and mutexes share one namespace.
std::string handOverLockName(const std::string& name) { return name + "|hand-over"; }

// The mapped view of the shared block.
class MappedBlock {
 public:
  MappedBlock() = default;
  ~MappedBlock() { unmap(); }
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;

  bool map(HANDLE mapping) {
    block_ = static_cast<InstanceBlock*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    return block_ != nullptr;
  }
  void unmap() {
    if (block_ != nullptr) UnmapViewOfFile(block_);
    block_ = nullptr;
  }
  InstanceBlock* operator->() const { return block_; }

 private:
  InstanceBlock* block_ = nullptr;
};

// The named lock that serialises the hand-over, held by one thread at a time. The system
// hands the lock of a thread that ended while holding it on as abandoned, which still
// counts as taken: a start that dies never blocks the others.
class HandOverLock {
 public:
  HandOverLock() = default;
  ~HandOverLock() { release(); }
  HandOverLock(const HandOverLock&) = delete;
  HandOverLock& operator=(const HandOverLock&) = delete;

  bool open(const std::string& name) {
    mutex_.reset(CreateMutexA(nullptr, FALSE, name.c_str()));
    return mutex_.valid();
  }
  bool acquire() {
    const DWORD result = WaitForSingleObject(mutex_.get(), INFINITE);
    owned_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return owned_;
  }
  void release() {
    if (owned_) ReleaseMutex(mutex_.get());
    owned_ = false;
  }

 private:
  UniqueHandle mutex_;
  bool owned_ = false;
};

}  // namespace

struct InstanceChannel::Parts {
  InstanceRole role = InstanceRole::First;
  // Released last: everything below is set up or given up while it is held.
  HandOverLock handOverLock;
  UniqueHandle mapping;
  MappedBlock block;
  DWORD listenerThreadId = 0;
  UINT requestMessage = 0;

  // A later start. The first instance's process, for its end and exit code; when that
  // cannot be opened, its listener thread, whose end tells at least that it has gone.
  UniqueHandle firstProcess;
  UniqueHandle firstListener;

  // The first instance. The members that the workers use come before `workers`, whose
  // destruction waits for them.
  RequestServer server;
  UniqueHandle listenerReady;
  UniqueHandle listenerThread;
  InstanceWorkers workers;

  ~Parts();

  bool becomeFirst(const std::string& name, SystemError& error);
  void findFirst();
  static DWORD WINAPI listen(void* parts);
  void takeRequest(DWORD requester);
  void stopListening();
  void waitUntilCopied();
  bool takeAnswer(std::int32_t& answer);
};

bool InstanceChannel::Parts::becomeFirst(const std::string& name, SystemError& error) {
  requestMessage = RegisterWindowMessageA(name.c_str());
  if (requestMessage == 0) {
    error = withContext("the message cannot be registered", lastSystemError());
    return false;
  }
  listenerReady.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (listenerReady.valid()) {
    listenerThread.reset(CreateThread(nullptr, 0, &Parts::listen, this, 0, &listenerThreadId));
  }
  if (!listenerThread.valid()) {
    error = withContext("the listener cannot be started", lastSystemError());
    return false;
  }
  // Requests can only be posted to a thread that has a message queue.
  HANDLE waits[2] = {listenerReady.get(), listenerThread.get()};
  if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
    listenerThread.reset();
    error = {0, "the listener ended at its start"};
    return false;
  }
  block->listenerThreadId = listenerThreadId;
  block->ownerProcessId = GetCurrentProcessId();
  block->requestMessage = requestMessage;
  return true;
}

void InstanceChannel::Parts::findFirst() {
  listenerThreadId = block->listenerThreadId;
  requestMessage = block->requestMessage;
  firstProcess.reset(
      OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, block->ownerProcessId));
  if (firstProcess.valid()) return;
  trace("single instance: the first instance's process cannot be opened: %s",
        lastSystemError().text.c_str());
  firstListener.reset(OpenThread(SYNCHRONIZE, FALSE, listenerThreadId));
}

DWORD WINAPI InstanceChannel::Parts::listen(void* context) {
  Parts& parts = *static_cast<Parts*>(context);
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetEvent(parts.listenerReady.get());
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == parts.requestMessage && message.lParam == 0) {
      parts.takeRequest(static_cast<DWORD>(message.wParam));
    }
  }
  return 0;
}

void InstanceChannel::Parts::takeRequest(DWORD requester) {
  const std::string label = "thread " + std::to_string(requester);
  // The requester holds the hand-over lock from writing its arguments until it hears that
  // they are copied; so while its thread lives, the block holds its arguments. A thread
  // that has gone may have left the lock to the next start, whose arguments are not its own.
  // Opened before the copy, so that the thread looked at afterwards is the requester itself.
  UniqueHandle requesterThread(OpenThread(SYNCHRONIZE, FALSE, requester));
  const bool gone = !requesterThread.valid() && GetLastError() == ERROR_INVALID_PARAMETER;
  ArgumentBytes arguments;
  std::memcpy(arguments.data(), block->argumentBytes.data(), arguments.size());
  // A thread that cannot be looked at is taken to wait: left without the notice, it would
  // hold the lock for ever.
  if (gone ||
      (requesterThread.valid() && WaitForSingleObject(requesterThread.get(), 0) != WAIT_TIMEOUT)) {
    trace("single instance: %s has gone before its arguments were copied; request dropped",
          label.c_str());
    return;
  }
  PostThreadMessageA(requester, requestMessage, 0, kArgumentsCopied);
  const UINT answerMessage = requestMessage;
  const bool started = workers.start([this, label, arguments, requester, answerMessage] {
    server(label, arguments, [requester, answerMessage](std::int32_t answer) {
      // A start that has gone needs no answer.
      PostThreadMessageA(requester, answerMessage, static_cast<WPARAM>(answer), 0);
    });
  });
  if (!started) trace("single instance: no thread for the request of %s", label.c_str());
}

void InstanceChannel::Parts::stopListening() {
  // No later start is between writing its arguments and hearing that they are copied while
  // the listener goes; the starts after it find no block and become the first instance.
  handOverLock.acquire();
  // Posted again should the queue refuse it, as a full one does.
  do {
    PostThreadMessageA(listenerThreadId, WM_QUIT, 0, 0);
  } while (WaitForSingleObject(listenerThread.get(), 100) == WAIT_TIMEOUT);
  block.unmap();
  mapping.reset();
  handOverLock.release();
}

InstanceChannel::Parts::~Parts() {
  if (listenerThread.valid()) stopListening();
  // Then `workers` waits for the requests being served.
}

void InstanceChannel::Parts::waitUntilCopied() {
  // With neither the process nor the listener to watch, only the notice ends the wait: the
  // listener copies at once, and it cannot be stopped while this start holds the lock.
  HANDLE firstEnd = firstProcess.valid() ? firstProcess.get() : firstListener.get();
  const DWORD watched = firstEnd != nullptr ? 1 : 0;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == requestMessage && message.lParam == kArgumentsCopied) return;
    }
    // Wakes for a new message, or when the first instance ends without copying.
    if (MsgWaitForMultipleObjects(watched, &firstEnd, FALSE, INFINITE, QS_POSTMESSAGE) !=
        WAIT_OBJECT_0 + watched) {
      return;
    }
  }
}

bool InstanceChannel::Parts::takeAnswer(std::int32_t& answer) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == requestMessage && message.lParam == 0) {
      answer = static_cast<std::int32_t>(message.wParam);
      return true;
    }
  }
  return false;
}

bool InstanceChannel::open(const std::string& name, RequestServer server,
                           std::unique_ptr<InstanceChannel>& channel, SystemError& error) {
  PartsPointer parts(new Parts);
  parts->server = std::move(server);
  // The role is decided, and the first instance's header filled, under the hand-over lock:
  // a later start never reads a block that is not filled yet.
  if (!parts->handOverLock.open(handOverLockName(name)) || !parts->handOverLock.acquire()) {
    error = withContext("the hand-over lock cannot be taken", lastSystemError());
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  parts->mapping.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          sizeof(InstanceBlock), name.c_str()));
  const DWORD created = GetLastError();
  if (!parts->mapping.valid() || !parts->block.map(parts->mapping.get())) {
    error = withContext("the shared block cannot be set up", lastSystemError());
    return false;
  }
  if (created == ERROR_SUCCESS) {
    parts->role = InstanceRole::First;
    if (!parts->becomeFirst(name, error)) return false;
    parts->handOverLock.release();
  } else {
    // The lock stays held until the hand-over.
    parts->role = InstanceRole::Later;
    parts->findFirst();
  }
  const InstanceRole role = parts->role;
  channel.reset(new InstanceChannel(role, std::move(parts)));
  return true;
}

void InstanceChannel::PartsDeleter::operator()(Parts* parts) const { delete parts; }

bool InstanceChannel::handOver(const ArgumentBytes& arguments) {
  Parts& parts = *parts_;
  // The answer can only be posted to a thread that has a message queue.
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  std::memcpy(parts.block->argumentBytes.data(), arguments.data(), arguments.size());
  const bool posted = PostThreadMessageA(parts.listenerThreadId, parts.requestMessage,
                                         GetCurrentThreadId(), 0) != 0;
  if (posted) parts.waitUntilCopied();
  // Nothing more of the block is needed; holding it would keep the block of a first
  // instance that dies alive for the next start.
  parts.block.unmap();
  parts.mapping.reset();
  parts.handOverLock.release();
  return posted;
}

int InstanceChannel::waitForAnswer() {
  Parts& parts = *parts_;
  // Without the first instance's process, its end and exit code are out of sight: the
  // arguments are handed over, and the start ends at once.
  if (!parts.firstProcess.valid()) {
    trace("single instance: the first instance cannot be watched, no answer is waited for");
    return 0;
  }
  for (;;) {
    std::int32_t answer = 0;
    if (parts.takeAnswer(answer)) return answer;
    if (WaitForSingleObject(parts.firstProcess.get(), 0) != WAIT_TIMEOUT) {
      // An answer posted just before the end still counts.
      if (parts.takeAnswer(answer)) return answer;
      DWORD exitCode = 0;
      if (!GetExitCodeProcess(parts.firstProcess.get(), &exitCode)) return -1;
      trace("single instance: the first instance ended without an answer, exit code %d",
            static_cast<int>(exitCode));
      return static_cast<int>(exitCode);
    }
    Sleep(100);
  }
}

// Windows keeps the exit code of an ended process for those that hold a handle to it.
void InstanceChannel::recordExitCode(int) {}

}  // namespace zemra::platform
