// The process environment.
#pragma once

#include <string>

namespace zemra::platform {

// False when the variable is not set.
bool readEnvironmentVariable(const std::string& name, std::string& value);

// False when the system cannot hold the value (on Windows, one of more than 32,766
// characters); the variable then keeps the value it had.
bool setEnvironmentVariable(const std::string& name, const std::string& value);

// Replaces each %NAME% by the value of the variable NAME; a reference to a variable that is
// not set stays as written. The same rules on every system, and no limit of length: text
// without a "%" is left as it is.
void expandEnvironmentReferences(std::string& text);

}  // namespace zemra::platform
