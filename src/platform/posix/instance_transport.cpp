#include "platform/instance_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/instance_workers.h"
#include "platform/mutex.h"
#include "platform/posix/descriptor_io.h"
#include "platform/posix/instance_runtime_folder.h"
#include "platform/posix/unique_fd.h"
#include "platform/thread_safety.h"
#include "platform/trace.h"

namespace zemra::platform {
namespace {

// The files of one channel in the runtime folder, each named after the channel (a stem of
// fixed length, whatever the length of the executable's path).
// The first instance holds an flock on the lock file for its whole life; the kernel lets go
// of it when the process dies, so a crashed first instance leaves the role free.
constexpr const char* kLockSuffix = ".lock";
// Held while a start takes its role (and a later start connects), and while the first
// instance sets up or tears down its socket: a later start never sees the lock taken
// without a socket that listens.
constexpr const char* kGateSuffix = ".gate";
constexpr const char* kSocketSuffix = ".socket";
// "<process id> <exit code>" of the first instance that ended last.
constexpr const char* kExitSuffix = ".exit";

// A request arrives in one piece right after the connection; a client that keeps a
// connection open, sending nothing or a trickle, must not hold a worker, and the teardown
// that waits for it, for longer than this in all.
constexpr auto kRequestTime = std::chrono::seconds(5);
// A taken lock without a listening socket means that the first instance has just died (its
// lock goes with the last of its descriptors): a later start tries again a few times.
constexpr int kConnectAttempts = 20;
constexpr auto kConnectPause = std::chrono::milliseconds(50);
// accept() failing for want of descriptors would wake the listener at once again.
constexpr int kAcceptPauseMilliseconds = 100;

// The answer on the connection: the value first (the exit code), then its kind, 32 bits each
// in the machine's order.
struct AnswerRecord {
  std::int32_t value;
  std::int32_t kind;
};
static_assert(sizeof(AnswerRecord) == 8);

// Reads the whole request into `buffer` before `deadline`: false when it is not complete by
// then, or the client ends it early.
bool readRequestBefore(int connection, char* buffer, std::size_t size,
                       std::chrono::steady_clock::time_point deadline) {
  std::size_t received = 0;
  while (received < size) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{connection, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    const ssize_t got = recv(connection, buffer + received, size - received, MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return false;
    if (got > 0) received += static_cast<std::size_t>(got);
  }
  return true;
}

bool peerCredentials(int connection, ucred& peer) {
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
}

// Writes "<process id> <exit code>" beside the record and renames it over the record, so
// that a reader never sees half of it.
bool writeExitRecord(int folder, const std::string& recordName, int exitCode) {
  const std::string record = std::to_string(getpid()) + " " + std::to_string(exitCode) + "\n";
  const std::string temporary = recordName + "." + std::to_string(getpid());
  UniqueFd file(openat(folder, temporary.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  const bool written = file.valid() && writeAll(file.get(), record);
  file.reset();
  if (written && renameat(folder, temporary.c_str(), folder, recordName.c_str()) == 0) return true;
  unlinkat(folder, temporary.c_str(), 0);
  return false;
}

// A first instance that ends through exit() without its teardown (System.exit in the Java
// application) still records its exit code for the starts it leaves unanswered: the C
// library hands the code to this handler. The handler may run after the channel is gone,
// so it keeps what it needs of its own; the record lives until the process ends.
struct ExitRecorder {
  UniqueFd folder;
  std::string recordName;
  // Cleared by the teardown, which records the code itself.
  std::atomic<bool> armed{true};
  ExitRecorder* next = nullptr;
};

// Every recorder stays reachable from here until the process ends, as its handler may run
// at any exit; a list that is never destroyed, so that no destructor runs before a handler.
std::atomic<ExitRecorder*> keptRecorders{nullptr};

ExitRecorder* keepForTheProcessLifetime(std::unique_ptr<ExitRecorder> recorder) {
  ExitRecorder* kept = recorder.release();
  kept->next = keptRecorders.load();
  while (!keptRecorders.compare_exchange_weak(kept->next, kept)) {
  }
  return kept;
}

void recordExitStatus(int status, void* context) {
  const auto& recorder = *static_cast<const ExitRecorder*>(context);
  if (recorder.armed.load()) writeExitRecord(recorder.folder.get(), recorder.recordName, status);
}

}  // namespace

struct InstanceTransport::Parts {
  InstanceRole role = InstanceRole::First;
  std::string name;
  UniqueFd folder;
  std::string folderPath;
  UniqueFd gate;
  UniqueFd lock;

  // A later start.
  UniqueFd connection;
  pid_t firstProcessId = 0;

  // The first instance. The members that the workers use come before `workers`, whose
  // destruction waits for them.
  RequestServer server;
  UniqueFd listening;
  UniqueFd stopReader;
  UniqueFd stopWriter;
  std::thread listener;
  ExitRecorder* exitRecorder = nullptr;  // kept for the exit handler
  // Connections of unanswered requests stay open until the end: only then do their starts
  // read the recorded exit code.
  Mutex parkedMutex;
  std::vector<UniqueFd> parked GUARDED_BY(parkedMutex);
  InstanceWorkers workers{kRequestsServedAtOnce, kRequestsWaiting};

  ~Parts();

  std::string fileName(const char* suffix) const { return channelFileStem(name) + suffix; }
  bool openChannelFile(const char* suffix, UniqueFd& file, SystemError& error);
  // The socket's address: its path in the folder, or the same file reached through the
  // folder's descriptor when that path is longer than a socket address holds.
  bool socketAddress(sockaddr_un& address) const;

  bool takeRole(SystemError& error);
  bool startListening(SystemError& error);
  bool connectToFirst(SystemError& error);
  void listen();
  void acceptRequest();
  void serveConnection(const std::string& requester, UniqueFd connection);
  void stopListening();
  int recordedExitCode() const;
};

bool InstanceTransport::Parts::openChannelFile(const char* suffix, UniqueFd& file,
                                               SystemError& error) {
  file.reset(openat(folder.get(), fileName(suffix).c_str(),
                    O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.valid()) return true;
  error = withContext(folderPath + "/" + fileName(suffix) + " cannot be opened", lastSystemError());
  return false;
}

bool InstanceTransport::Parts::socketAddress(sockaddr_un& address) const {
  address = {};
  address.sun_family = AF_UNIX;
  std::string path = folderPath + "/" + fileName(kSocketSuffix);
  if (path.size() >= sizeof address.sun_path) {
    path = "/proc/self/fd/" + std::to_string(folder.get()) + "/" + fileName(kSocketSuffix);
  }
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool InstanceTransport::Parts::takeRole(SystemError& error) {
  for (int attempt = 1;; ++attempt) {
    if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      role = InstanceRole::First;
      if (startListening(error)) return true;
      // No first instance without a socket: later starts must not wait for one.
      lock.reset();
      return false;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      error = withContext("the lock file cannot be locked", lastSystemError());
      return false;
    }
    role = InstanceRole::Later;
    if (connectToFirst(error)) return true;
    if (attempt == kConnectAttempts) return false;
    std::this_thread::sleep_for(kConnectPause);
  }
}

bool InstanceTransport::Parts::startListening(SystemError& error) {
  sockaddr_un address;
  if (!socketAddress(address)) {
    error = {0, "the socket's path is too long"};
    return false;
  }
  // A socket file left by a first instance that died.
  unlinkat(folder.get(), fileName(kSocketSuffix).c_str(), 0);
  listening.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  int stopPipe[2];
  if (!listening.valid() ||
      bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listening.get(), SOMAXCONN) != 0 || pipe2(stopPipe, O_CLOEXEC) != 0) {
    error = withContext("the socket cannot be set up", lastSystemError());
    return false;
  }
  stopReader.reset(stopPipe[0]);
  stopWriter.reset(stopPipe[1]);
  auto recorder = std::make_unique<ExitRecorder>();
  recorder->folder.reset(fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
  recorder->recordName = fileName(kExitSuffix);
  if (!recorder->folder.valid() || on_exit(recordExitStatus, recorder.get()) != 0) {
    error = {0, "the exit handler cannot be set up"};
    return false;
  }
  exitRecorder = keepForTheProcessLifetime(std::move(recorder));
  try {
    listener = std::thread([this] { listen(); });
  } catch (const std::system_error& failure) {
    error = withContext("the listener cannot be started", systemError(failure.code().value()));
    return false;
  }
  return true;
}

bool InstanceTransport::Parts::connectToFirst(SystemError& error) {
  sockaddr_un address;
  if (!socketAddress(address)) {
    error = {0, "the socket's path is too long"};
    return false;
  }
  UniqueFd candidate(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!candidate.valid() ||
      connect(candidate.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    error = withContext("the first instance cannot be reached", lastSystemError());
    return false;
  }
  ucred peer{};
  if (!peerCredentials(candidate.get(), peer) || peer.uid != geteuid()) {
    error = {0, "the channel's socket is not this user's"};
    return false;
  }
  firstProcessId = peer.pid;
  connection = std::move(candidate);
  return true;
}

void InstanceTransport::Parts::listen() {
  for (;;) {
    pollfd waits[2] = {{stopReader.get(), POLLIN, 0}, {listening.get(), POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      trace("single instance: listener ends: %s", lastSystemError().text.c_str());
      return;
    }
    if (waits[0].revents != 0) return;
    if (waits[1].revents != 0) acceptRequest();
  }
}

void InstanceTransport::Parts::acceptRequest() {
  UniqueFd accepted(accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!accepted.valid()) {
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      pollfd stop{stopReader.get(), POLLIN, 0};
      poll(&stop, 1, kAcceptPauseMilliseconds);
    }
    return;
  }
  ucred peer{};
  if (!peerCredentials(accepted.get(), peer) || peer.uid != geteuid()) {
    trace("single instance: a connection of user %u refused", static_cast<unsigned>(peer.uid));
    return;
  }
  const std::string requester = "process " + std::to_string(peer.pid);
  // std::function needs a copyable task: the connection travels in a shared holder. A
  // request without room waits here, and the next ones in the socket's backlog: their starts
  // wait for their answers all the same.
  auto held = std::make_shared<UniqueFd>(std::move(accepted));
  if (!workers.queue([this, requester, held] { serveConnection(requester, std::move(*held)); },
                     InstanceWorkers::Deadline::max())) {
    trace("single instance: not taken: the request of %s", requester.c_str());
  }
}

void InstanceTransport::Parts::serveConnection(const std::string& requester, UniqueFd request) {
  ArgumentBytes arguments;
  if (!readRequestBefore(request.get(), arguments.data(), arguments.size(),
                         std::chrono::steady_clock::now() + kRequestTime)) {
    trace("single instance: the request of %s came incomplete and is dropped", requester.c_str());
    return;
  }
  bool answered = false;
  server(requester, arguments, AnswerSender([&](AnswerKind kind, std::int32_t value) {
           answered = true;
           const AnswerRecord record{value, static_cast<std::int32_t>(kind)};
           // A start that has gone needs no answer.
           sendAll(request.get(),
                   std::string_view(reinterpret_cast<const char*>(&record), sizeof record));
         }));
  if (answered) return;
  MutexLock hold(parkedMutex);
  parked.push_back(std::move(request));
}

void InstanceTransport::Parts::stopListening() {
  exitRecorder->armed = false;
  // No start is between taking its role and connecting while the socket goes away.
  lockFile(gate.get(), LOCK_EX);
  // The requests that wait are not served: the application has ended, and their starts read
  // its exit code. This also wakes a listener that waits for room.
  const std::size_t dropped = workers.close();
  if (dropped > 0) {
    trace("single instance: %u waiting request(s) dropped at the end",
          static_cast<unsigned>(dropped));
  }
  stopWriter.reset();
  listener.join();
  unlinkat(folder.get(), fileName(kSocketSuffix).c_str(), 0);
  listening.reset();
  // The next start becomes the first instance.
  lock.reset();
  lockFile(gate.get(), LOCK_UN);
}

InstanceTransport::Parts::~Parts() {
  if (listener.joinable()) stopListening();
  // Then `workers` waits for the requests being served, and `parked` closes the connections
  // of the unanswered ones.
}

int InstanceTransport::Parts::recordedExitCode() const {
  UniqueFd file(
      openat(folder.get(), fileName(kExitSuffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  char text[64] = {};
  long processId = 0;
  int exitCode = 0;
  if (file.valid() && read(file.get(), text, sizeof text - 1) > 0 &&
      std::sscanf(text, "%ld %d", &processId, &exitCode) == 2 && processId == firstProcessId) {
    return exitCode;
  }
  // Killed, or ended by a way that records nothing: the record, if any, is another one's.
  return -1;
}

bool InstanceTransport::open(const std::string& name, RequestServer server,
                             std::unique_ptr<InstanceTransport>& transport, SystemError& error) {
  PartsPointer parts(new Parts);
  parts->name = name;
  parts->server = std::move(server);
  if (!openInstanceRuntimeFolder(parts->folder, parts->folderPath, error) ||
      !parts->openChannelFile(kGateSuffix, parts->gate, error) ||
      !parts->openChannelFile(kLockSuffix, parts->lock, error)) {
    return false;
  }
  if (!lockFile(parts->gate.get(), LOCK_EX)) {
    error = withContext("the gate file cannot be locked", lastSystemError());
    return false;
  }
  const bool joined = parts->takeRole(error);
  lockFile(parts->gate.get(), LOCK_UN);
  if (!joined) return false;
  const InstanceRole role = parts->role;
  transport.reset(new InstanceTransport(role, std::move(parts)));
  return true;
}

void InstanceTransport::PartsDeleter::operator()(Parts* parts) const { delete parts; }

bool InstanceTransport::handOver(const ArgumentBytes& arguments) {
  return sendAll(parts_->connection.get(), std::string_view(arguments.data(), arguments.size()));
}

int InstanceTransport::waitForAnswer() {
  AnswerRecord answer{};
  if (readExactly(parts_->connection.get(), &answer, sizeof answer)) {
    refused_ = answer.kind == static_cast<std::int32_t>(AnswerKind::NoReceiver);
    return refused_ ? -1 : answer.value;
  }
  const int exitCode = parts_->recordedExitCode();
  trace("single instance: the first instance (process %ld) ended without an answer, exit code %d",
        static_cast<long>(parts_->firstProcessId), exitCode);
  return exitCode;
}

void InstanceTransport::leave() {
  if (role_ == InstanceRole::First && parts_->listener.joinable()) parts_->stopListening();
}

void InstanceTransport::recordExitCode(int exitCode) {
  if (role_ != InstanceRole::First) return;
  if (!writeExitRecord(parts_->folder.get(), parts_->fileName(kExitSuffix), exitCode)) {
    trace("single instance: the exit code cannot be recorded: %s", lastSystemError().text.c_str());
  }
}

}  // namespace zemra::platform
