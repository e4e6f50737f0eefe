#include "platform/instance_transport.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/instance_workers.h"
#include "platform/trace.h"
#include "platform/win32/instance_block.h"
#include "platform/win32/instance_objects.h"
#include "platform/win32/unique_handle.h"

namespace zemra::platform {
namespace {

// lParam of the notices to a later start: the first instance has taken its copy of the
// arguments, or it does not take the request (it is busy with earlier ones); and of the
// answer that the application takes no arguments of later starts. Requests and answers
// carry 0.
constexpr LPARAM kArgumentsCopied = 1;
constexpr LPARAM kRequestNotTaken = 2;
constexpr LPARAM kNoReceiver = 3;

// How long a start waits for what another process of the channel holds or owes it (the
// hand-over lock, the notice about its arguments), and a first instance at its end for the
// lock: whoever holds the lock longer is not a start at work, and cannot keep a start waiting
// or a first instance from ending. Generous: on a machine under load (a burst of starts from
// Explorer, a virus scan) a notice can take seconds, and a start that gives up too soon runs
// a second copy of the application.
constexpr DWORD kChannelPatienceMs = 20000;

// A request is taken only this soon after it was posted, a good while before its start stops
// waiting for the notice: until then the start holds the hand-over lock, so the block holds
// its arguments, and it hears the notice. A request found later, or left without room for
// that long, is not taken.
constexpr DWORD kTakeWithinMs = kChannelPatienceMs - 1000;

// What became of a later start's hand-over.
enum class HandOver { Copied, NotTaken, FirstEnded, TimedOut };

// How many sets of names a start tries when another program holds the usual ones.
constexpr unsigned kNameAttempts = 4;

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

  // `existed`: another process had the lock open already (a first instance holds its own for
  // its whole life).
  bool open(const std::string& name, SECURITY_ATTRIBUTES* security, bool& existed) {
    mutex_.reset(CreateMutexA(security, FALSE, name.c_str()));
    existed = GetLastError() == ERROR_ALREADY_EXISTS;
    return mutex_.valid();
  }
  // False when it stays held elsewhere for longer than the channel's patience.
  bool acquire() {
    const DWORD result = WaitForSingleObject(mutex_.get(), kChannelPatienceMs);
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

// What a start found under one set of the channel's names.
enum class Joined { First, Later, Foreign, Failed };

}  // namespace

struct InstanceTransport::Parts {
  InstanceRole role = InstanceRole::First;
  // Released last: everything below is set up or given up while it is held.
  HandOverLock handOverLock;
  bool lockExisted = false;
  UniqueHandle mapping;
  MappedBlock block;
  DWORD listenerThreadId = 0;
  UINT requestMessage = 0;

  // A later start: the first instance's process, checked to be a live copy of this
  // executable, for its end and exit code.
  UniqueHandle firstProcess;

  // The first instance. The members that the workers use come before `workers`, whose
  // destruction waits for them.
  RequestServer server;
  // Under fresh names: the blocks of the names passed over, which other programs made, kept
  // open while this instance runs, so that they stay as they are and every later start passes
  // them over too and comes to the names of this instance.
  std::vector<UniqueHandle> passedOver;
  UniqueHandle listenerReady;
  // Set by this process alone when the listener is to end: no message that another program
  // posts to the listener's thread ends it.
  UniqueHandle listenerStop;
  UniqueHandle listenerThread;
  InstanceWorkers workers{kRequestsServedAtOnce, kRequestsWaiting};
  // A later start's answer when it came before the notice about its arguments: the first
  // instance posts the notice after it has queued the request, and a quick secondaryMain on
  // one of its threads may answer first.
  std::optional<std::int32_t> earlyAnswer;
  // The answer was that nothing takes the arguments.
  bool refused = false;

  ~Parts();

  Joined join(const ChannelObjectNames& names, UserOnlySecurity& security, SystemError& error);
  bool becomeFirst(const std::string& messageName, SystemError& error);
  bool findFirst(const std::string& messageName, SystemError& error);
  static DWORD WINAPI listen(void* parts);
  void takeRequest(const MSG& request);
  void refuse(DWORD requester, const std::string& label, const char* why);
  void clearArguments();
  void stopListening();
  HandOver waitForTheNotice();
  bool takeAnswer(std::int32_t& answer);
  bool takeAnswerMessage(const MSG& message, std::int32_t& answer);
};

// The role is decided, and a first instance's header filled, under the hand-over lock: a
// later start never reads a block that is not filled yet. A later start keeps the lock until
// the hand-over; the other outcomes leave it.
Joined InstanceTransport::Parts::join(const ChannelObjectNames& names, UserOnlySecurity& security,
                                      SystemError& error) {
  // A lock or a block of these names that this user cannot use was made by someone else.
  if (!handOverLock.open(names.lock, security.attributes(), lockExisted)) {
    error = withContext("the hand-over lock cannot be opened", lastSystemError());
    return Joined::Foreign;
  }
  if (!handOverLock.acquire()) {
    error = {ERROR_TIMEOUT, "the hand-over lock was held elsewhere for more than " +
                                std::to_string(kChannelPatienceMs / 1000) + " s"};
    return Joined::Failed;
  }
  SetLastError(ERROR_SUCCESS);
  mapping.reset(CreateFileMappingA(INVALID_HANDLE_VALUE, security.attributes(), PAGE_READWRITE, 0,
                                   sizeof(InstanceBlock), names.block.c_str()));
  const DWORD created = GetLastError();
  if (!mapping.valid() || !block.map(mapping.get())) {
    error = withContext("the shared block cannot be used", lastSystemError());
    return Joined::Foreign;
  }
  if (created == ERROR_SUCCESS) {
    role = InstanceRole::First;
    return becomeFirst(names.message, error) ? Joined::First : Joined::Failed;
  }
  role = InstanceRole::Later;
  return findFirst(names.message, error) ? Joined::Later : Joined::Foreign;
}

bool InstanceTransport::Parts::becomeFirst(const std::string& messageName, SystemError& error) {
  requestMessage = RegisterWindowMessageA(messageName.c_str());
  if (requestMessage == 0) {
    error = withContext("the message cannot be registered", lastSystemError());
    return false;
  }
  listenerReady.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  listenerStop.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (listenerReady.valid() && listenerStop.valid()) {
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

// The header is read once, checked, and only the checked values are used afterwards: another
// program that writes the block meanwhile changes nothing for this start.
bool InstanceTransport::Parts::findFirst(const std::string& messageName, SystemError& error) {
  listenerThreadId = block->listenerThreadId;
  const DWORD ownerProcessId = block->ownerProcessId;
  const UINT blockMessage = block->requestMessage;
  requestMessage = RegisterWindowMessageA(messageName.c_str());
  if (requestMessage == 0 || blockMessage != requestMessage) {
    error = {0, "the block names another message"};
    return false;
  }
  return openOwnCopy(ownerProcessId, listenerThreadId, firstProcess, error);
}

DWORD WINAPI InstanceTransport::Parts::listen(void* context) {
  Parts& parts = *static_cast<Parts*>(context);
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  SetEvent(parts.listenerReady.get());
  HANDLE stop = parts.listenerStop.get();
  // Any program of the session can post to this thread: a message other than a request (a
  // quit message among them) is read and passed over, and only the stop event ends the loop.
  for (;;) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return 0;
      if (message.message == parts.requestMessage && message.lParam == 0) {
        parts.takeRequest(message);
      }
    }
    if (MsgWaitForMultipleObjectsEx(1, &stop, INFINITE, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE) !=
        WAIT_OBJECT_0 + 1) {
      return 0;
    }
  }
}

void InstanceTransport::Parts::takeRequest(const MSG& request) {
  // A thread id takes 32 bits: a wider value names no thread.
  if (static_cast<DWORD>(request.wParam) != request.wParam) return;
  const DWORD requester = static_cast<DWORD>(request.wParam);
  const std::string label = "thread " + std::to_string(requester);
  // The requester holds the hand-over lock from writing its arguments until it hears about
  // them; so while its thread lives and waits, the block holds its arguments. A thread that
  // has gone may have left the lock to the next start, whose arguments are not its own.
  // Opened before the copy, so that the thread looked at afterwards is the requester itself.
  UniqueHandle requesterThread(OpenThread(SYNCHRONIZE, FALSE, requester));
  const bool gone = !requesterThread.valid() && GetLastError() == ERROR_INVALID_PARAMETER;
  ArgumentBytes arguments;
  std::memcpy(arguments.data(), block->argumentBytes.data(), arguments.size());
  // A thread that cannot be looked at is taken to wait: left without a notice, it would
  // hold the lock for ever.
  if (gone ||
      (requesterThread.valid() && WaitForSingleObject(requesterThread.get(), 0) != WAIT_TIMEOUT)) {
    trace("single instance: %s has gone before its arguments were copied; request dropped",
          label.c_str());
    return;
  }
  // The request's age counts from its posting, when its start began to wait; the copy above
  // came before the age is known, so a request young enough was copied while its start waited.
  // (The two clocks may differ by a tick: a request from the future is of now.)
  const long age = std::max(0L, static_cast<long>(GetTickCount() - request.time));
  const long left = static_cast<long>(kTakeWithinMs) - age;
  if (left <= 0) {
    refuse(requester, label, "it waited too long");
    return;
  }
  const auto roomBefore = std::chrono::steady_clock::now() + std::chrono::milliseconds(left);
  const UINT answerMessage = requestMessage;
  const bool queued = workers.queue(
      [this, label, arguments, requester, answerMessage] {
        server(label, arguments,
               AnswerSender([requester, answerMessage](AnswerKind kind, std::int32_t answer) {
                 // A start that has gone needs no answer.
                 PostThreadMessageA(requester, answerMessage, static_cast<WPARAM>(answer),
                                    kind == AnswerKind::NoReceiver ? kNoReceiver : 0);
               }));
      },
      roomBefore);
  if (!queued) {
    refuse(requester, label, "no room");
    return;
  }
  clearArguments();
  trace("single instance: taken: the request of %s (%u waiting)", label.c_str(),
        static_cast<unsigned>(workers.waiting()));
  PostThreadMessageA(requester, requestMessage, 0, kArgumentsCopied);
}

// The start may be waiting still (it then runs on its own at once), or it has gone its way.
void InstanceTransport::Parts::refuse(DWORD requester, const std::string& label, const char* why) {
  trace("single instance: not taken: the request of %s (%s)", label.c_str(), why);
  PostThreadMessageA(requester, requestMessage, 0, kRequestNotTaken);
}

// Called by the holder of the hand-over lock, or for it: the arguments in the block are the
// holder's, and once copied (or taken back) nothing of them may be read there any more.
void InstanceTransport::Parts::clearArguments() {
  std::memset(block->argumentBytes.data(), 0, block->argumentBytes.size());
}

void InstanceTransport::Parts::stopListening() {
  // No later start is between writing its arguments and hearing about them while the
  // listener goes; the starts after it find no block and become the first instance. A lock
  // held longer is not held by a start at work: the listener goes all the same.
  if (!handOverLock.acquire()) {
    trace("single instance: the hand-over lock is held elsewhere, the listener stops without it");
  }
  // The requests that wait are not served: the application has ended, and their starts take
  // its exit code.
  const std::size_t dropped = workers.close();
  if (dropped > 0) {
    trace("single instance: %u waiting request(s) dropped at the end",
          static_cast<unsigned>(dropped));
  }
  SetEvent(listenerStop.get());
  WaitForSingleObject(listenerThread.get(), INFINITE);
  listenerThread.reset();
  // A later start that waits for its answer keeps the block, and its name, open: the starts
  // that find it so must not find this process, which may still run (when it starts its
  // successor).
  block->listenerThreadId = 0;
  block->ownerProcessId = 0;
  block.unmap();
  mapping.reset();
  handOverLock.release();
}

InstanceTransport::Parts::~Parts() {
  if (listenerThread.valid()) stopListening();
  // Then `workers` waits for the requests being served.
}

// The notice about this start's arguments, or the first instance's end without one, or
// silence for longer than the channel's patience (the listener answers soon either way).
HandOver InstanceTransport::Parts::waitForTheNotice() {
  HANDLE firstEnd = firstProcess.get();
  const ULONGLONG deadline = GetTickCount64() + kChannelPatienceMs;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != requestMessage) continue;
      if (message.lParam == kArgumentsCopied) return HandOver::Copied;
      if (message.lParam == kRequestNotTaken) return HandOver::NotTaken;
      if (std::int32_t answer = 0; takeAnswerMessage(message, answer)) earlyAnswer = answer;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return HandOver::TimedOut;
    // Wakes for a new message, or when the first instance ends without a notice.
    const DWORD woke = MsgWaitForMultipleObjects(
        1, &firstEnd, FALSE, static_cast<DWORD>(deadline - now), QS_POSTMESSAGE);
    if (woke == WAIT_OBJECT_0) return HandOver::FirstEnded;
    if (woke != WAIT_OBJECT_0 + 1 && woke != WAIT_TIMEOUT) return HandOver::TimedOut;
  }
}

// An answer, or the refusal of the arguments (which ends the start with -1).
bool InstanceTransport::Parts::takeAnswerMessage(const MSG& message, std::int32_t& answer) {
  if (message.message != requestMessage) return false;
  if (message.lParam == kNoReceiver) {
    refused = true;
    answer = -1;
    return true;
  }
  if (message.lParam != 0) return false;
  answer = static_cast<std::int32_t>(message.wParam);
  return true;
}

bool InstanceTransport::Parts::takeAnswer(std::int32_t& answer) {
  if (earlyAnswer) {
    answer = *earlyAnswer;
    return true;
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (takeAnswerMessage(message, answer)) return true;
  }
  return false;
}

bool InstanceTransport::open(const std::string& name, RequestServer server,
                             std::unique_ptr<InstanceTransport>& transport, SystemError& error) {
  UserOnlySecurity security;
  if (!security.build(error)) return false;
  // Why the usual names are not this channel's, once they turned out to be someone else's.
  std::string taken;
  // The blocks of the names passed over, and whether each set of them is passed over for
  // good: a start under fresh names keeps the promise only then.
  std::vector<UniqueHandle> passedOver;
  bool passedOverForGood = true;
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    ChannelObjectNames names;
    if (!channelObjectNames(name, attempt, names, error)) return false;
    PartsPointer parts(new Parts);
    parts->server = std::move(server);
    switch (parts->join(names, security, error)) {
      case Joined::Failed:
        return false;
      case Joined::Foreign:
        // No listener of these parts has started: the next attempt's parts take the server.
        server = std::move(parts->server);
        trace("single instance: the objects %s are not of a live copy of this executable (%s)",
              names.block.c_str(), error.text.c_str());
        if (taken.empty()) {
          taken = "another program holds the channel's objects (" + error.text + ")";
        }
        // For good when no first instance of this executable can be behind these names (none
        // had their lock open) and their block stays open: no start after this one becomes
        // first under them. A block that cannot be opened can go away, and a lock that was
        // open may be a first instance's whose header another program overwrote.
        if (parts->mapping.valid() && !parts->lockExisted) {
          passedOver.push_back(std::move(parts->mapping));
        } else {
          passedOverForGood = false;
        }
        continue;
      case Joined::First:
        parts->handOverLock.release();
        parts->passedOver = std::move(passedOver);
        if (attempt > 0)
          trace("single instance: this start is first under %s", names.block.c_str());
        transport.reset(new InstanceTransport(InstanceRole::First, std::move(parts),
                                              passedOverForGood ? std::string() : taken));
        return true;
      case Joined::Later:
        // The lock stays held until the hand-over.
        transport.reset(new InstanceTransport(InstanceRole::Later, std::move(parts)));
        return true;
    }
  }
  error = {0, taken};
  return false;
}

void InstanceTransport::PartsDeleter::operator()(Parts* parts) const { delete parts; }

bool InstanceTransport::handOver(const ArgumentBytes& arguments) {
  Parts& parts = *parts_;
  // The answer can only be posted to a thread that has a message queue.
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  std::memcpy(parts.block->argumentBytes.data(), arguments.data(), arguments.size());
  if (!PostThreadMessageA(parts.listenerThreadId, parts.requestMessage, GetCurrentThreadId(), 0)) {
    unkeptPromise_ = withContext("the first instance cannot be reached", lastSystemError()).text;
  } else {
    switch (parts.waitForTheNotice()) {
      case HandOver::Copied:
      // A first instance that ends first leaves its exit code to `waitForAnswer`.
      case HandOver::FirstEnded:
        break;
      case HandOver::NotTaken:
        unkeptPromise_ = "the first instance is busy with earlier requests";
        break;
      case HandOver::TimedOut:
        // A first instance that does not take its request in time is stuck.
        unkeptPromise_ = "the first instance did not take the arguments within " +
                         std::to_string(kChannelPatienceMs / 1000) + " s";
        break;
    }
  }
  if (!unkeptPromise_.empty()) trace("single instance: %s", unkeptPromise_.c_str());
  // Taken back when they were not copied, so that they are not served as well; and never
  // left in the block.
  parts.clearArguments();
  // Nothing more of the block is needed; holding it would keep the block of a first
  // instance that dies alive for the next start.
  parts.block.unmap();
  parts.mapping.reset();
  parts.handOverLock.release();
  return unkeptPromise_.empty();
}

int InstanceTransport::waitForAnswer() {
  Parts& parts = *parts_;
  // Waits as long as the first instance runs: it is a live copy of this executable, and its
  // secondaryMain may take its time to answer.
  for (;;) {
    std::int32_t answer = 0;
    if (parts.takeAnswer(answer)) {
      refused_ = parts.refused;
      return answer;
    }
    if (WaitForSingleObject(parts.firstProcess.get(), 0) != WAIT_TIMEOUT) {
      // An answer posted just before the end still counts.
      if (parts.takeAnswer(answer)) {
        refused_ = parts.refused;
        return answer;
      }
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
void InstanceTransport::leave() {
  if (role_ == InstanceRole::First && parts_->listenerThread.valid()) parts_->stopListening();
}

void InstanceTransport::recordExitCode(int) {}

}  // namespace zemra::platform
