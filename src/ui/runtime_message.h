// The runtime-not-found message: which runtime is wanted, in the words of the message table.
#pragma once

#include <string>

namespace zemra {

// The version bounds as the message names them.
struct VersionBoundsText {
  std::string minimum;  // the lowest version accepted; empty when there is no lower bound
  std::string maximum;  // the highest version accepted; empty when there is no upper bound
  bool exact = false;   // both bounds are the one version that `minimum` names
};

// The server text when only a server JVM will do, else the general one, each naming the
// required version, such as "minimum Version 1.5".
std::string composeRuntimeNotFoundMessage(bool serverJvmOnly, const VersionBoundsText& bounds);

}  // namespace zemra
