// The script that tells the test JVM library how to behave; its format is described in
// README.md beside this file.
#pragma once

#include <string>
#include <vector>

namespace testjvm {

// One thing a scripted method does when it is called, in script order.
struct Action {
  std::string verb;      // print, eprint, env, throw, exit, return, thread, or one of the waits:
                         // sleep, wait-call, wait-destroy, wait-file
  std::string argument;  // the rest of the line after the verb
  // thread: what its thread waits for before it ends (one of the waits).
  std::vector<Action> threadWaits;
};

struct ScriptedMethod {
  std::string className;  // slash form
  std::string name;
  std::string descriptor;
  std::vector<Action> actions;
};

struct Script {
  int createResult = 0;          // what JNI_CreateJavaVM returns
  int defaultStackSize = 0;      // javaStackSize of JNI_GetDefaultJavaVMInitArgs
  int detachResult = 0;          // what DetachCurrentThread returns
  bool lookupExceptions = true;  // failed FindClass/Get*MethodID leave an exception pending
  int failStringsFrom = 0;       // the n-th String made from bytes and all later ones fail; 0: none
  bool utf8DefaultCharset = false;  // String(byte[]) decodes UTF-8, as from Java 18 on
  std::string nativeEncoding;       // sun.jnu.encoding; empty: the platform's
  bool noNativeEncoding = false;    // sun.jnu.encoding is not set
  std::string recordPath;           // where calls are recorded
  std::vector<std::string> classes;
  std::vector<ScriptedMethod> methods;
};

// Reads the script; `folder` (ending in a separator) resolves a relative record path. False
// with `error` set when a line is not understood. A missing file is the empty script.
bool loadScript(const std::string& path, const std::string& folder, Script& script,
                std::string& error);

}  // namespace testjvm
