// The transport of the single-instance channel: which start of an executable is the first,
// how a later start's packed arguments reach the first one, and how the answer comes back.
// Windows: a named shared block, a named hand-over lock, thread messages. POSIX: a private
// folder of the user's with lock files named by a hash of the channel's name, a Unix stream
// socket and a recorded exit code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/system_error.h"

namespace zemra::platform {

inline constexpr std::size_t kArgumentBytesSize = 1040;

// A later start's arguments, each followed by a NUL, the list closed by one more NUL.
using ArgumentBytes = std::array<char, kArgumentBytesSize>;

// What the first instance tells a later start.
enum class AnswerKind : std::int32_t {
  Answer = 0,      // the value is the start's exit code
  NoReceiver = 1,  // the application takes no arguments of later starts: the start ends
};

// Sends the answer back to the start that made a request. Call it at most once.
class AnswerSender {
 public:
  using Send = std::function<void(AnswerKind kind, std::int32_t value)>;
  explicit AnswerSender(Send send) : send_(std::move(send)) {}

  void operator()(std::int32_t answer) const { send_(AnswerKind::Answer, answer); }
  // The application has nothing that takes a later start's arguments.
  void refuse() const { send_(AnswerKind::NoReceiver, -1); }

 private:
  Send send_;
};

// Serves one request on one of the first instance's worker threads; `requester` names the
// start for trace lines. A request left unanswered makes its start wait for the first
// instance's end and take its exit code.
using RequestServer = std::function<void(
    const std::string& requester, const ArgumentBytes& arguments, const AnswerSender& answer)>;

// A first instance serves at most this many requests at once, each on a thread of its own,
// and keeps at most `kRequestsWaiting` more, which it serves in the order of their arrival.
inline constexpr std::size_t kRequestsServedAtOnce = 8;
inline constexpr std::size_t kRequestsWaiting = 64;

enum class InstanceRole { First, Later };

// One process's end of the channel of one executable. The first instance listens from
// `open` until it is destroyed, and the destruction drops the requests that wait and waits
// for those being served; a later start hands its arguments over once and then waits for the
// answer.
class InstanceTransport {
 public:
  // Joins the channel called `name`: the first start of the executable becomes the first
  // instance and serves each request with `server`; any other start finds the first one.
  // False when the channel cannot be used, with the reason for the trace; the start then
  // runs on its own.
  static bool open(const std::string& name, RequestServer server,
                   std::unique_ptr<InstanceTransport>& transport, SystemError& error);

  InstanceTransport(const InstanceTransport&) = delete;
  InstanceTransport& operator=(const InstanceTransport&) = delete;

  InstanceRole role() const { return role_; }

  // A later start: hands the arguments to the first instance, which has taken its own copy
  // of them when this returns true. Concurrent later starts take turns here. False when they
  // cannot be handed over; with `unkeptPromise` set, the start runs on its own instead.
  bool handOver(const ArgumentBytes& arguments);

  // Why this start does not keep the promise of a single instance, empty while it does: a
  // first instance under fresh names that cannot keep the names it passed over from coming
  // free (another program holds one with an object this start cannot keep open), or a later
  // start whose request the first instance did not take (busy, silent, or out of reach).
  const std::string& unkeptPromise() const { return unkeptPromise_; }

  // A later start after `handOver`: the answer, or the first instance's exit code when it
  // ends without answering (-1 when that code cannot be learnt). On Windows a start that
  // cannot open the first instance's process has handed its arguments over all the same,
  // and takes 0 at once. -1 when the first instance refused the arguments (`refused`).
  int waitForAnswer();

  // After `waitForAnswer`: the first instance has nothing that takes the arguments.
  bool refused() const { return refused_; }

  // The first instance, before its process is replaced or starts its successor: the channel
  // comes free at once, without waiting for the requests being served (they may wait for a
  // JVM that is ending), so that the next start becomes the first instance and no start
  // reaches this one any more.
  void leave();

  // The first instance: the exit code that waiting starts take when their request stays
  // unanswered. Call it before the channel is destroyed.
  void recordExitCode(int exitCode);

 private:
  // Each half's own pieces, deleted by that half, where their type is complete; the
  // destructor stops the listener and waits for the requests being served.
  struct Parts;
  struct PartsDeleter {
    void operator()(Parts* parts) const;
  };
  using PartsPointer = std::unique_ptr<Parts, PartsDeleter>;

  InstanceTransport(InstanceRole role, PartsPointer parts, std::string unkeptPromise = {})
      : role_(role), parts_(std::move(parts)), unkeptPromise_(std::move(unkeptPromise)) {}

  InstanceRole role_;
  PartsPointer parts_;
  std::string unkeptPromise_;
  bool refused_ = false;
};

}  // namespace zemra::platform
