// The runtime-not-found dialog as a conversation on the terminal: the dialog's texts, then
// "JRE Pfad: " until a folder with a JVM library is named. An empty answer or the end of input
// cancels.
#include "platform/runtime_dialog_view.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/posix/descriptor_io.h"
#include "platform/posix/unique_fd.h"
#include "resources/runtime_dialog_resources.h"

namespace zemra::platform {
namespace {

// The controlling terminal, apart from standard output: error lines own standard output, and
// a conversation there would mix with them and vanish when it is redirected.
class Terminal {
 public:
  bool isOpen() const { return fd_.valid(); }

  // A terminal that has gone takes nothing more; the conversation then ends at the next read.
  void write(const std::string& text) { writeAll(fd_.get(), text); }

  // One line without its line end; false when the input ends before a character arrives.
  bool readLine(std::string& line) {
    line.clear();
    char c = '\0';
    bool open = true;
    while ((open = readExactly(fd_.get(), &c, 1)) && c != '\n') line += c;
    if (!open && line.empty()) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  UniqueFd fd_{open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)};
};

std::string currentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// The folder an answer names, as the shell would read it: "~/" is the home folder. A relative
// answer is made absolute here, since the remembered "JRE Path" must not depend on the folder
// a later start happens to run in.
std::string folderFromAnswer(const std::string& answer) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && (answer == "~" || answer.rfind("~/", 0) == 0)) {
    return home + answer.substr(1);
  }
  if (answer.front() == '/') return answer;
  const std::string base = currentDirectory();
  return base.empty() ? answer : base + "/" + answer;
}

}  // namespace

int showRuntimeDialog(const RuntimeDialogRequest& request) {
  if (!isatty(STDIN_FILENO)) return kDialogNotShown;
  Terminal terminal;
  if (!terminal.isOpen()) return kDialogNotShown;
  terminal.write(std::string(ZEMRA_RUNTIME_DIALOG_CAPTION "\n\n") + request.message + "\n" +
                 ZEMRA_RUNTIME_DOWNLOAD_PAGE "\n\n" ZEMRA_RUNTIME_BROWSE_HINT "\n");
  for (;;) {
    terminal.write(ZEMRA_RUNTIME_FOLDER_LABEL " ");
    std::string answer;
    if (!terminal.readLine(answer)) {
      terminal.write("\n");  // the end of input left the cursor behind the prompt
      return kDialogCancel;
    }
    if (answer.empty()) return kDialogCancel;
    const std::string folder = folderFromAnswer(answer);
    if (request.folderPicked(folder)) return kDialogOk;
    terminal.write("Keine JVM gefunden in: " + folder + "\n");
  }
}

}  // namespace zemra::platform
