/*
 * Runs an Xvfb server for as long as the object lives and points DISPLAY at it. The constructor
 * hands Xvfb the write end of a pipe through -displayfd and reads the display number written
 * there; only then are name_ and the DISPLAY setting filled in. The destructor restores DISPLAY
 * first, then stops the server and reaps it.
 */
#include "support/posix/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace zemra::test {
namespace {

// What Xvfb writes to `fd` once it listens: its display number and a line end.
std::string displayNumberFrom(int fd) {
  std::string number;
  char c = 0;
  while (read(fd, &c, 1) == 1 && c != '\n') number += c;
  return number;
}

}  // namespace

VirtualDisplay::VirtualDisplay() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  const std::string fd = std::to_string(pipeEnds[1]);
  std::vector<std::string> words = {"Xvfb", "-displayfd", fd,  "-nolisten",
                                    "tcp",  "-screen",    "0", "1024x768x24"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int started = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Closed right after spawning, so a server that dies without writing ends the read with end of
  // file instead of blocking it.
  close(pipeEnds[1]);
  if (started != 0) {
    server_ = -1;
    close(pipeEnds[0]);
    return;
  }
  const std::string number = displayNumberFrom(pipeEnds[0]);
  close(pipeEnds[0]);
  // With no number, name_ stays empty, while server_ still holds the started process for the
  // destructor to stop.
  if (number.empty()) return;
  name_ = ":" + number;
  display_.emplace("DISPLAY", name_);
}

VirtualDisplay::~VirtualDisplay() {
  display_.reset();
  // server_ is -1 when spawning failed, so there is nothing to stop.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  int status = 0;
  // Waits again only when a signal interrupted waitpid.
  while (waitpid(server_, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace zemra::test
