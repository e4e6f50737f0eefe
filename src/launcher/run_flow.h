#pragma once

namespace zemra {

// The whole life of a launcher process; the result is its exit code.
int runLauncher(int argc, char** argv);

}  // namespace zemra
