// The runtime's options that its own launcher takes with the value as the next argument
// ("--add-opens java.base/java.lang=ALL-UNNAMED"), while the JVM takes them only as one
// option with "=" between name and value.
#pragma once

#include <string>
#include <vector>

namespace zemra {

// Each such option name joined with the option after it into "--name=value", in place, as the
// runtime's launcher hands them to the JVM; "-p" is the short name of "--module-path". A name
// that is the last option stays alone, for the JVM to refuse by name. Options already in the
// "--name=value" form, and all others, stay as they are.
void joinTwoWordOptions(std::vector<std::string>& options);

}  // namespace zemra
