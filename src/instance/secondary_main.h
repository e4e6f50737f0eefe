// The call of the main class's static secondaryMain for one later start.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "jvm/java_strings.h"
#include "platform/instance_transport.h"

namespace zemra {

// Attaches the calling thread to `vm`, calls `secondaryMain(String[])` of `mainClass` (in
// slash form) with `arguments` and detaches again. The void form is looked up first and
// answered with 0 before it is called; the int form is answered after the call with what
// it returned, or with -1 when it threw. Without either form the start is refused. No answer
// when the thread cannot be attached, the class is missing, or the array cannot be built.
// Exceptions are described by the JVM. `strings` makes Java strings of the class name and
// the arguments.
void callSecondaryMain(JavaVM* vm, const JavaStrings& strings, const std::string& mainClass,
                       const std::vector<std::string>& arguments,
                       const platform::AnswerSender& answer);

}  // namespace zemra
