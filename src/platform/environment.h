// The process environment.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zemra::platform {

// False when the variable is not set.
bool readEnvironmentVariable(const std::string& name, std::string& value);

// False when the system cannot hold the value (on Windows, one of more than 32,766
// characters); the variable then keeps the value it had.
bool setEnvironmentVariable(const std::string& name, const std::string& value);

// Removes the variable; true also when it was not set.
bool removeEnvironmentVariable(const std::string& name);

// False when the system cannot hold `value` as a variable's.
bool environmentHolds(const std::string& value);

// True when both name one variable: Windows tells no case of its names apart.
bool sameVariableName(std::string_view a, std::string_view b);

// A variable's value as some environment has it; false when it is not set there.
using VariableLookup = std::function<bool(const std::string& name, std::string& value)>;

// Replaces each %NAME% by the value of the variable NAME; a reference to a variable that is
// not set stays as written. The same rules on every system, and no limit of length: text
// without a "%" is left as it is.
void expandEnvironmentReferences(std::string& text);

// The same with the values that `lookup` gives.
void expandEnvironmentReferences(std::string& text, const VariableLookup& lookup);

}  // namespace zemra::platform
