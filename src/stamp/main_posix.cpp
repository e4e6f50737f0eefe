// The stamp tool on POSIX: the arguments are the bytes the shell handed over.
#include <string>
#include <vector>

#include "stamp/stamp_command.h"

int main(int argc, char** argv) {
  return zemra::stamp::runStampCommand(std::vector<std::string>(argv + 1, argv + argc));
}
