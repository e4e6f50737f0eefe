// A stand-in for a Java runtime's JVM library. It implements the JNI invocation interface and
// the part of the JNI function table that the launcher and its tests use, runs no Java at all
// and does what the script beside it says (README.md). It exists for what a real JVM cannot be
// made to do on demand, and for the Windows build, for which no runtime can be installed here.
#include <jni.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "jvm/jdk11_init_args.h"
#include "testjvm/script.h"
#include "testjvm/testjvm_platform.h"

namespace testjvm {
namespace {

// What an Object is; the kind decides which of Object's fields hold anything, and how writeTo and
// GetArrayLength treat the object.
enum class Kind {
  Class,
  String,
  ByteArray,
  ObjectArray,
  Throwable,
  FileStream,
  PrintStream,
  ByteStream,
  NativeStream,
  Thread
};

// Every jobject, jclass, jstring and array handed out is a raw pointer to one of these; asObject
// and asReference only cast, and no handle table exists.
struct Object {
  Kind kind;
  std::string text;               // class name, string (UTF-8), throwable message
  Object* type = nullptr;         // the class of an instance
  std::string bytes;              // byte[] contents, or what a byte stream has received
  std::vector<Object*> elements;  // Object[]
  std::FILE* file = nullptr;      // FileOutputStream
  Object* target = nullptr;       // the OutputStream under a PrintStream
  jlong handle = 0;               // what a native stream was made with
  // Set under the lock, read without it by the method lookups of other threads.
  std::atomic<bool> throwableClass{false};
};

// Picks the built-in behaviour of a kBuiltins row in invoke; None marks a method whose body comes
// from the script.
enum class Builtin {
  None,
  StringFromBytes,
  StringFromBytesIn,
  GetProperty,
  CharsetSupported,
  OpenFileStream,
  PrintStreamOn,
  NativeStreamOn,
  NewByteStream,
  ByteStreamText,
  PrintStackTrace,
  SetOut,
  SetErr,
  Exit,
  CurrentThread,
  ThreadName
};

// A jmethodID is the address of one of these, either a kBuiltins row or an entry of
// Machine::scripted, and asMethod casts it back.
struct Method {
  std::string className;  // empty: any throwable class
  std::string name;
  std::string descriptor;
  bool isStatic;
  Builtin builtin;
  // Points into Machine::script.methods, which is not changed after loading, so the pointer stays
  // valid; it is null for built-ins.
  const ScriptedMethod* body;
};

// findMethod searches this table before the scripted methods, so a scripted method with the same
// class, name, descriptor and staticness as a row here is never reached.
const Method kBuiltins[] = {
    {"java/lang/String", "<init>", "([B)V", false, Builtin::StringFromBytes, nullptr},
    {"java/lang/String", "<init>", "([BLjava/lang/String;)V", false, Builtin::StringFromBytesIn,
     nullptr},
    {"java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;", true,
     Builtin::GetProperty, nullptr},
    {"java/nio/charset/Charset", "isSupported", "(Ljava/lang/String;)Z", true,
     Builtin::CharsetSupported, nullptr},
    {"java/io/FileOutputStream", "<init>", "(Ljava/lang/String;)V", false, Builtin::OpenFileStream,
     nullptr},
    {"java/io/PrintStream", "<init>", "(Ljava/io/OutputStream;)V", false, Builtin::PrintStreamOn,
     nullptr},
    {"java/io/ByteArrayOutputStream", "<init>", "()V", false, Builtin::NewByteStream, nullptr},
    // The launcher's own output stream, defined by it, whose writes go to its native method.
    {"zemra/launcher/LogStream", "<init>", "(J)V", false, Builtin::NativeStreamOn, nullptr},
    {"java/io/ByteArrayOutputStream", "toString", "()Ljava/lang/String;", false,
     Builtin::ByteStreamText, nullptr},
    {"", "printStackTrace", "(Ljava/io/PrintStream;)V", false, Builtin::PrintStackTrace, nullptr},
    {"java/lang/System", "setOut", "(Ljava/io/PrintStream;)V", true, Builtin::SetOut, nullptr},
    {"java/lang/System", "setErr", "(Ljava/io/PrintStream;)V", true, Builtin::SetErr, nullptr},
    {"java/lang/System", "exit", "(I)V", true, Builtin::Exit, nullptr},
    {"java/lang/Thread", "currentThread", "()Ljava/lang/Thread;", true, Builtin::CurrentThread,
     nullptr},
    {"java/lang/Thread", "getName", "()Ljava/lang/String;", false, Builtin::ThreadName, nullptr},
};

// The classes FindClass finds besides the script's own; raise makes exception classes directly
// through classNamed, so those need not be listed.
const char* const kPlatformClasses[] = {"java/lang/Object",     "java/lang/String",
                                        "java/lang/System",     "java/lang/Throwable",
                                        "java/io/OutputStream", "java/io/FileOutputStream",
                                        "java/io/PrintStream",  "java/io/ByteArrayOutputStream",
                                        "java/io/IOException",  "java/nio/charset/Charset",
                                        "java/lang/Thread"};

// Everything the library knows. Made once and never destroyed, so that threads still running
// at process exit find it intact.
struct Machine {
  // Loads the script when the first entry point is called, on whichever thread calls it.
  std::once_flag scriptLoaded;
  Script script;
  std::string scriptError;
  // One static Method per scripted method; it stays empty when the script fails to load.
  std::vector<Method> scripted;

  std::mutex mutex;  // guards the fields below
  // One Object per class name, so every lookup of a name returns the same jclass and IsSameObject
  // can compare pointers.
  std::map<std::string, Object*> classes;
  // Keyed by method name alone, so calls to same-named methods of different classes add up
  // together.
  std::map<std::string, int> callCounts;
  bool destroying = false;             // DestroyJavaVM has begun
  std::condition_variable progressed;  // a call was counted, or destroying was set
  // Threads started by "thread" actions; DestroyJavaVM joins and removes them.
  std::vector<std::thread> threads;
  // A PrintStream Object; writeOut reads it without the lock.
  Object* out = nullptr;  // System.out when set, else the process's standard output
  // The native methods registered, by class, name and descriptor.
  std::map<std::string, void*> natives;
  Object* err = nullptr;
  // Strings made from bytes or code units so far, compared against failStringsFrom.
  int stringsMade = 0;
  // Set by the first successful create; any later create gets JNI_EEXIST.
  bool created = false;
  // The JVM's "exit" option: called before System.exit ends the process, as a JVM calls it
  // once the shutdown hooks have run.
  void(JNICALL* exitHook)(jint status) = nullptr;

  // Serializes record, so entries written from several threads land whole and one after another.
  std::mutex recordMutex;

  // Every object ever made stays here, as in a heap whose collector never runs: what the
  // launcher receives is valid until the process ends, and nothing is lost track of.
  std::mutex heapMutex;
  // Owns every Object; the shown code only ever adds to it.
  std::vector<std::unique_ptr<Object>> heap;
};

Machine& machine() {
  // Allocated on first use and never deleted, so no destructor runs at exit while library threads
  // may still use it; the static's initialization is itself thread-safe.
  static Machine* instance = new Machine;
  return *instance;
}

// JNI exceptions belong to a thread; since one JNIEnv is shared by every thread, thread_local
// storage is what keeps one thread's pending exception apart from another's.
thread_local Object* pendingException = nullptr;

// Both exported entry points call this; a script that fails to load leaves scriptError set and no
// scripted methods, and createJavaVm then refuses to start.
void loadScriptOnce() {
  Machine& m = machine();
  std::call_once(m.scriptLoaded, [&m] {
    const std::string folder = libraryFolder();
    if (!loadScript(folder + "testjvm.script", folder, m.script, m.scriptError)) return;
    for (const ScriptedMethod& declared : m.script.methods) {
      m.scripted.push_back(
          {declared.className, declared.name, declared.descriptor, true, Builtin::None, &declared});
    }
  });
}

// Appends one entry (one or more whole lines) to the record file.
void record(const std::string& entry) {
  // Opens and closes the file for each entry, so every entry is on disk at once, even if the
  // process then ends through _exit.
  Machine& m = machine();
  std::lock_guard<std::mutex> lock(m.recordMutex);
  if (std::FILE* file = std::fopen(m.script.recordPath.c_str(), "ab")) {
    std::fwrite(entry.data(), 1, entry.size(), file);
    std::fclose(file);
  }
}

Object* newObject(Kind kind, Object* type = nullptr) {
  auto object = std::make_unique<Object>();
  object->kind = kind;
  object->type = type;
  Machine& m = machine();
  // A separate mutex from `mutex`: classNamed holds `mutex` while it calls newObject, and
  // std::mutex is not recursive.
  std::lock_guard<std::mutex> lock(m.heapMutex);
  m.heap.push_back(std::move(object));
  return m.heap.back().get();
}

Object* classNamed(const std::string& name, bool throwable = false) {
  Machine& m = machine();
  std::lock_guard<std::mutex> lock(m.mutex);
  // operator[] adds a null entry for a new name, which is then filled; under the lock, the check
  // and the fill happen as one step across threads.
  Object*& entry = m.classes[name];
  if (entry == nullptr) {
    entry = newObject(Kind::Class);
    entry->text = name;
  }
  // The mark is sticky: once raised, a class keeps matching the any-throwable printStackTrace row
  // in findMethod.
  if (throwable) entry->throwableClass = true;
  return entry;
}

bool isKnownClass(const std::string& name) {
  for (const char* platformClass : kPlatformClasses) {
    if (name == platformClass) return true;
  }
  // script.classes is read without the lock because it is written only inside loadScriptOnce's
  // call_once.
  for (const std::string& scripted : machine().script.classes) {
    if (name == scripted) return true;
  }
  return false;
}

Object* newString(const std::string& utf8) {
  Object* string = newObject(Kind::String, classNamed("java/lang/String"));
  string->text = utf8;
  return string;
}

void raise(const std::string& className, const std::string& message) {
  // Replaces any exception already pending on this thread.
  Object* exception = newObject(Kind::Throwable, classNamed(className, true));
  exception->text = message;
  pendingException = exception;
}

std::string dotted(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '.';
  }
  return name;
}

// For class java/lang/IllegalStateException and message "boom" this gives
// "java.lang.IllegalStateException: boom" followed by one fixed frame line; an empty message drops
// the colon.
std::string stackTraceText(const Object* exception) {
  std::string text = dotted(exception->type->text);
  if (!exception->text.empty()) text += ": " + exception->text;
  return text + "\n\tat testjvm.Script.run(testjvm.script)\n";
}

std::string nativeKey(const std::string& className, const std::string& name,
                      const std::string& descriptor) {
  // Such as "a/B.write(J[BII)V", the key under which RegisterNatives stores a function.
  return className + "." + name + descriptor;
}

// Declared ahead because writeNatively must pass it to the native method before the function table
// is defined.
extern JNIEnv theEnv;  // the one JNIEnv, defined with the function table

// Hands `text` to the native write(long, byte[], int, int) of the stream's class, as
// OutputStream.write(byte[], int, int) would; a write that fails is described on the
// process's standard error, as PrintStream only remembers it.
void writeNatively(Object* stream, const std::string& text) {
  using Write = void(JNICALL*)(JNIEnv*, jclass, jlong, jbyteArray, jint, jint);
  void* function = nullptr;
  {
    Machine& m = machine();
    std::lock_guard<std::mutex> lock(m.mutex);
    // operator[] leaves a null entry for a class that registered no write, which then reads as not
    // found below.
    function = m.natives[nativeKey(stream->type->text, "write", "(J[BII)V")];
  }
  if (function == nullptr) {
    std::fprintf(stderr, "testjvm: no native write for %s\n", stream->type->text.c_str());
    return;
  }
  Object* array = newObject(Kind::ByteArray);
  array->bytes = text;
  // Passes the handle the stream was constructed with, a new byte array holding all of `text`,
  // offset 0 and the full length.
  reinterpret_cast<Write>(function)(&theEnv, reinterpret_cast<jclass>(stream->type), stream->handle,
                                    reinterpret_cast<jbyteArray>(array), 0,
                                    static_cast<jint>(text.size()));
  // The native method may have raised through ThrowNew; clearing that here keeps the failure from
  // surfacing in whatever code printed.
  if (pendingException != nullptr) {
    std::fprintf(stderr, "testjvm: write failed: %s\n", pendingException->text.c_str());
    pendingException = nullptr;
  }
}

// Writes to a PrintStream, or to the process's stream `fallback` when there is none.
void writeTo(Object* printStream, std::FILE* fallback, const std::string& text) {
  // The PrintStream's target decides: a byte stream collects the text, a native stream gets it
  // through writeNatively, and a file stream gets it through its FILE; no PrintStream, or one
  // without a target, means `fallback`.
  Object* target = printStream == nullptr ? nullptr : printStream->target;
  if (target != nullptr && target->kind == Kind::ByteStream) {
    target->bytes += text;
    return;
  }
  if (target != nullptr && target->kind == Kind::NativeStream) {
    writeNatively(target, text);
    return;
  }
  std::FILE* file = target != nullptr ? target->file : fallback;
  std::fwrite(text.data(), 1, text.size(), file);
  // Flushing after each write puts the text in the file at once, in the order it was printed.
  std::fflush(file);
}

// out and err are read without the lock; SetOut and SetErr write them.
void writeOut(const std::string& text) { writeTo(machine().out, stdout, text); }
void writeErr(const std::string& text) { writeTo(machine().err, stderr, text); }

// COUNT numbered lines of 100 bytes (the line end included) on System.out from THREADS
// threads at once, as the "lines" command of the real runtimes' fixture writes them; each
// line is one print, and one print at a time reaches the stream, as PrintStream's lock has it.
void printLines(const std::string& argument) {
  const std::size_t blank = argument.find(' ');
  const int threads = std::atoi(argument.substr(0, blank).c_str());
  const int count = std::atoi(argument.substr(blank + 1).c_str());
  std::mutex printStreamLock;
  std::vector<std::thread> writers;
  for (int writer = 0; writer < threads; ++writer) {
    writers.emplace_back([&, writer] {
      for (int i = writer; i < count; i += threads) {
        char start[32];
        // "%03d %09d " takes 14 characters, such as "001 000000005 "; resize pads the line with
        // dots to 99, and the newline makes 100.
        std::snprintf(start, sizeof start, "%03d %09d ", writer, i);
        std::string line = start;
        line.resize(99, '.');
        // This lock covers only these writers, not other output of the process.
        const std::lock_guard<std::mutex> lock(printStreamLock);
        writeOut(line + "\n");
      }
    });
  }
  // Returns only once every line is written, so the next action sees the complete output.
  for (std::thread& writer : writers) writer.join();
}

[[noreturn]] void exitJava(int status) {
  // Recorded before the hook and the exit, so the record shows the status whatever the hook does.
  record("exit " + std::to_string(status) + "\n");
  if (machine().exitHook != nullptr) machine().exitHook(status);
  exitProcess(status);
}

// atoi: text that is not a number gives 0.
int numberOf(const std::string& text) { return std::atoi(text.c_str()); }

void countCall(const std::string& name) {
  Machine& m = machine();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    ++m.callCounts[name];
  }
  // Notifies after the lock is released, waking every waitUntil so that each rechecks its own
  // condition.
  m.progressed.notify_all();
}

// A wait gives up after a minute, so that a test whose counterpart never comes cannot hang;
// the record then says which wait it was ("wait-call stop timed out").
constexpr std::chrono::seconds kPatience{60};

// Waits until the machine's state satisfies `reached`.
template <typename Condition>
void waitUntil(Condition reached, const std::string& wait) {
  Machine& m = machine();
  std::unique_lock<std::mutex> lock(m.mutex);
  // wait_for checks `reached` under the lock before sleeping and after each wakeup, and returns
  // false only when the minute passed with it still false.
  if (!m.progressed.wait_for(lock, kPatience, reached)) {
    // Unlocked before recording, so other threads are not kept off m.mutex during file output.
    lock.unlock();
    record(wait + " timed out\n");
  }
}

// Waits until `name` has been called `count` times.
void waitForCalls(const std::string& argument) {
  const std::size_t blank = argument.find(' ');
  const std::string name = argument.substr(0, blank);
  // "stop" waits for one call of stop and "stop 3" for three; calls made before the wait began
  // count too.
  const int count = blank == std::string::npos ? 1 : numberOf(argument.substr(blank + 1));
  Machine& m = machine();
  waitUntil([&] { return m.callCounts[name] >= count; }, "wait-call " + name);
}

void waitForDestroy() {
  Machine& m = machine();
  waitUntil([&] { return m.destroying; }, "wait-destroy");
}

// Waits until the test has made the file `name` in the script's folder. Nothing tells the
// library that a file appeared: it looks again every few milliseconds.
void waitForFile(const std::string& name) {
  const std::string path = libraryFolder() + name;
  // Looks every 10 ms until the deadline; a file already present at the first look returns at
  // once.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
      std::fclose(file);
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      record("wait-file " + name + " timed out\n");
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// `System.exit(status)` the first time only: the file `name` in the script's folder is made
// before, and while it is there nothing happens.
void exitUnlessFile(const std::string& argument) {
  const std::size_t blank = argument.find(' ');
  // The argument is "NAME STATUS". With "ran 3", the first run makes the file ran and exits with
  // 3; later runs return and go on with the next action.
  const std::string path = libraryFolder() + argument.substr(0, blank);
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    return;
  }
  // Made before exiting so the next run finds it.
  if (std::FILE* file = openForWriting(path)) std::fclose(file);
  exitJava(numberOf(argument.substr(blank + 1)));
}

// Carries out one of the waiting actions (the script admits no other here).
void carryOutWait(const Action& wait) {
  // Any other verb does nothing here; readAction admits only waits inside a thread.
  if (wait.verb == "sleep") {
    std::this_thread::sleep_for(std::chrono::milliseconds(numberOf(wait.argument)));
  } else if (wait.verb == "wait-call") {
    waitForCalls(wait.argument);
  } else if (wait.verb == "wait-destroy") {
    waitForDestroy();
  } else if (wait.verb == "wait-file") {
    waitForFile(wait.argument);
  }
}

void startNonDaemonThread(const std::vector<Action>& waits) {
  Machine& m = machine();
  std::lock_guard<std::mutex> lock(m.mutex);
  // The lambda holds its own copy of the waits, and the thread is stored under the lock so
  // DestroyJavaVM's join loop picks it up.
  m.threads.emplace_back([waits] {
    for (const Action& wait : waits) carryOutWait(wait);
    record("thread-end\n");
  });
}

// Only Object[] arguments are listed, with one "arg" line per element's text; a call with {"a",
// null} gives "call C main ([Ljava/lang/String;)V 2", then "arg a" and "arg null".
std::string callEntry(const Method& method, const std::vector<jvalue>& arguments) {
  std::vector<std::string> texts;
  for (const jvalue& argument : arguments) {
    const Object* array = static_cast<const Object*>(static_cast<void*>(argument.l));
    if (array == nullptr || array->kind != Kind::ObjectArray) continue;
    for (const Object* element : array->elements) {
      texts.push_back(element == nullptr ? "null" : element->text);
    }
  }
  std::string entry = "call " + method.className + " " + method.name + " " + method.descriptor +
                      " " + std::to_string(texts.size()) + "\n";
  for (const std::string& text : texts) entry += "arg " + text + "\n";
  return entry;
}

// Runs a scripted method; the result is what an int method returns.
jint runScripted(const Method& method, const std::vector<jvalue>& arguments) {
  // Recorded before counting, so a thread woken by the count finds the call already in the record.
  record(callEntry(method, arguments));
  countCall(method.name);
  jint result = 0;
  // Actions run in script order; "throw" ends the method with the exception pending and the return
  // value set so far, and "exit" does not return.
  for (const Action& action : method.body->actions) {
    if (action.verb == "print") {
      writeOut(action.argument + "\n");
    } else if (action.verb == "env") {
      writeOut(action.argument + "=" + environmentVariable(action.argument) + "\n");
    } else if (action.verb == "taskbar-name") {
      writeOut("taskbar name " + taskbarApplicationName() + "\n");
    } else if (action.verb == "print-lines") {
      printLines(action.argument);
    } else if (action.verb == "eprint") {
      writeErr(action.argument + "\n");
    } else if (action.verb == "throw") {
      // "throw java/lang/IllegalStateException boom" raises that class with the message "boom";
      // with no blank the message is empty.
      const std::size_t blank = action.argument.find(' ');
      raise(action.argument.substr(0, blank),
            blank == std::string::npos ? std::string() : action.argument.substr(blank + 1));
      return result;
    } else if (action.verb == "exit") {
      exitJava(numberOf(action.argument));
    } else if (action.verb == "exit-unless-file") {
      exitUnlessFile(action.argument);
    } else if (action.verb == "return") {
      result = numberOf(action.argument);
    } else if (action.verb == "thread") {
      startNonDaemonThread(action.threadWaits);
    } else {
      carryOutWait(action);
    }
  }
  return result;
}

// References are the Object pointers themselves, and these casts are the whole translation.
Object* asObject(jobject reference) { return reinterpret_cast<Object*>(reference); }
jobject asReference(Object* object) { return reinterpret_cast<jobject>(object); }
const Method* asMethod(jmethodID id) { return reinterpret_cast<const Method*>(id); }

// The text of String(byte[]): the default charset, UTF-8 from Java 18 on.
std::string decodeWithDefaultCharset(const std::string& bytes) {
  std::string text;
  // Falls back to the platform's decoding when the script does not choose UTF-8, or when iconv
  // cannot open a UTF-8 converter.
  if (machine().script.utf8DefaultCharset && decodeCharset(bytes, "UTF-8", text)) return text;
  return decodeDefaultCharset(bytes);
}

// Counts one more String made from outside text; true, with OutOfMemoryError pending, when
// the script says that this one fails.
bool nextStringFails() {
  Machine& m = machine();
  int made = 0;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    // Counted under the lock so concurrent strings get distinct numbers; with failStringsFrom 3
    // the first two succeed and the third and every later one fail.
    made = ++m.stringsMade;
  }
  if (m.script.failStringsFrom > 0 && made >= m.script.failStringsFrom) {
    raise("java/lang/OutOfMemoryError", "Java heap space");
    return true;
  }
  return false;
}

// String(byte[]) when `charsetName` is null, else String(byte[], String).
Object* makeString(Object* bytes, const Object* charsetName) {
  // The count comes first, so a String that then fails on its charset still uses up a number.
  if (nextStringFails()) return nullptr;
  if (charsetName == nullptr) return newString(decodeWithDefaultCharset(bytes->bytes));
  std::string text;
  if (!decodeCharset(bytes->bytes, charsetName->text, text)) {
    raise("java/io/UnsupportedEncodingException", charsetName->text);
    return nullptr;
  }
  return newString(text);
}

// System.getProperty: only the native encoding is known.
Object* systemProperty(const Object* key) {
  const Script& script = machine().script;
  // Any other key, a null key, or a script that unsets the encoding gives a null String; an empty
  // script value means the platform's encoding.
  if (key == nullptr || key->text != "sun.jnu.encoding" || script.noNativeEncoding) return nullptr;
  return newString(script.nativeEncoding.empty() ? platformNativeEncoding()
                                                 : script.nativeEncoding);
}

Object* openFileStream(Object* name) {
  // A null name raises FileNotFoundException with the message "null (cannot be opened)".
  std::FILE* file = name == nullptr ? nullptr : openForWriting(name->text);
  if (file == nullptr) {
    raise("java/io/FileNotFoundException",
          (name == nullptr ? std::string("null") : name->text) + " (cannot be opened)");
    return nullptr;
  }
  Object* stream = newObject(Kind::FileStream, classNamed("java/io/FileOutputStream"));
  stream->file = file;
  return stream;
}

// The one place where every method, built in or scripted, is carried out.
jvalue invoke(Object* self, const Method& method, const std::vector<jvalue>& arguments) {
  jvalue result{};
  // Meaningful only when the first parameter is a reference; NativeStreamOn reads its long from .j
  // instead.
  Object* first = arguments.empty() ? nullptr : asObject(arguments[0].l);
  Machine& m = machine();
  switch (method.builtin) {
    case Builtin::None:
      // A scripted method's result is always its int.
      result.i = runScripted(method, arguments);
      break;
    case Builtin::StringFromBytes:
      result.l = asReference(makeString(first, nullptr));
      break;
    case Builtin::StringFromBytesIn:
      result.l = asReference(makeString(first, asObject(arguments.at(1).l)));
      break;
    case Builtin::GetProperty:
      result.l = asReference(systemProperty(first));
      break;
    case Builtin::CharsetSupported: {
      std::string ignored;
      // A charset counts as supported when iconv can open a converter from it, and converting the
      // empty text tests exactly that.
      result.z = first != nullptr && decodeCharset("", first->text, ignored) ? JNI_TRUE : JNI_FALSE;
      break;
    }
    case Builtin::OpenFileStream:
      result.l = asReference(openFileStream(first));
      break;
    case Builtin::PrintStreamOn: {
      Object* stream = newObject(Kind::PrintStream, classNamed("java/io/PrintStream"));
      stream->target = first;
      result.l = asReference(stream);
      break;
    }
    case Builtin::NativeStreamOn: {
      // The class comes from the Method row, so the stream's type is the class whose native write
      // was registered.
      Object* stream = newObject(Kind::NativeStream, classNamed(method.className));
      stream->handle = arguments.at(0).j;
      result.l = asReference(stream);
      break;
    }
    case Builtin::NewByteStream:
      result.l =
          asReference(newObject(Kind::ByteStream, classNamed("java/io/ByteArrayOutputStream")));
      break;
    case Builtin::ByteStreamText:
      // `self` is the ByteArrayOutputStream; its collected bytes become the String's text as they
      // are.
      result.l = asReference(newString(self->bytes));
      break;
    case Builtin::PrintStackTrace:
      // `first` is the PrintStream argument; without one, the trace goes to the process's standard
      // error.
      writeTo(first, stderr, stackTraceText(self));
      break;
    case Builtin::SetOut:
      // Stored without the lock and recorded, so a test sees when output was redirected.
      m.out = first;
      record("set-out\n");
      break;
    case Builtin::SetErr:
      m.err = first;
      record("set-err\n");
      break;
    case Builtin::Exit:
      // exitJava does not return, so no break follows.
      exitJava(arguments.empty() ? 0 : static_cast<int>(arguments[0].i));
    case Builtin::CurrentThread: {
      // Only the thread that created the JVM asks, as a JVM names it.
      Object* thread = newObject(Kind::Thread, classNamed("java/lang/Thread"));
      thread->text = "main";
      result.l = asReference(thread);
      break;
    }
    case Builtin::ThreadName:
      result.l = asReference(newString(self->text));
      break;
  }
  return result;
}

// The kinds of the parameters of a method descriptor: 'L' for references, 'J' for long,
// 'D' for floating point, 'I' for the other primitives.
std::vector<char> parameterKinds(const std::string& descriptor) {
  // Reads from after '(' up to ')': "(J[BII)V" gives J, L, I, I, and "([Ljava/lang/String;)V"
  // gives one L. Float maps to D and the small integer types to I, because C varargs promote them
  // to double and int.
  std::vector<char> kinds;
  for (std::size_t i = 1; i < descriptor.size() && descriptor[i] != ')'; ++i) {
    char c = descriptor[i];
    bool array = false;
    while (c == '[') {
      array = true;
      c = descriptor[++i];
    }
    // Jumps to the ';' that ends a class name, so its letters are not read as parameters.
    if (c == 'L') i = descriptor.find(';', i);
    if (array || c == 'L') {
      kinds.push_back('L');
    } else {
      kinds.push_back(c == 'J' ? 'J' : (c == 'F' || c == 'D') ? 'D' : 'I');
    }
  }
  return kinds;
}

std::vector<jvalue> argumentsFrom(const Method& method, va_list list) {
  std::vector<jvalue> arguments;
  for (char kind : parameterKinds(method.descriptor)) {
    jvalue value{};
    if (kind == 'L') {
      value.l = va_arg(list, jobject);
    } else if (kind == 'J') {
      value.j = va_arg(list, jlong);
    } else if (kind == 'D') {
      // A float parameter arrives as a double and is kept in .d, not .f.
      value.d = va_arg(list, double);
    } else {
      value.i = static_cast<jint>(va_arg(list, int));
    }
    arguments.push_back(value);
  }
  return arguments;
}

// Copies one jvalue per parameter; here the kinds serve only as a count.
std::vector<jvalue> argumentsFrom(const Method& method, const jvalue* array) {
  const std::size_t count = parameterKinds(method.descriptor).size();
  return std::vector<jvalue>(array, array + count);
}

// ---- the JNI function table -------------------------------------------------------------

jint JNICALL GetVersion(JNIEnv*) { return JNI_VERSION_1_8; }

jclass JNICALL FindClass(JNIEnv*, const char* name) {
  // Every lookup is recorded, found or not.
  record(std::string("find-class ") + name + "\n");
  if (!isKnownClass(name)) {
    // With lookup exceptions off, an unknown class gives null and leaves no exception pending.
    if (machine().script.lookupExceptions) raise("java/lang/NoClassDefFoundError", name);
    return nullptr;
  }
  return reinterpret_cast<jclass>(classNamed(name));
}

const Method* findMethod(jclass type, const char* name, const char* descriptor, bool isStatic) {
  const Object* owner = asObject(type);
  auto matches = [&](const Method& method) {
    // An empty class name in a row matches any class marked throwable, such as the class of a
    // raised exception.
    const bool ownerMatches = method.className.empty()
                                  ? owner != nullptr && owner->throwableClass
                                  : owner != nullptr && owner->text == method.className;
    return ownerMatches && method.isStatic == isStatic && method.name == name &&
           method.descriptor == descriptor;
  };
  for (const Method& method : kBuiltins) {
    if (matches(method)) return &method;
  }
  for (const Method& method : machine().scripted) {
    if (matches(method)) return &method;
  }
  // Nothing found: null, with NoSuchMethodError pending unless the script turned lookup exceptions
  // off.
  if (machine().script.lookupExceptions) raise("java/lang/NoSuchMethodError", name);
  return nullptr;
}

// Instance and static lookups share findMethod, and a method's staticness must match the lookup.
jmethodID JNICALL GetMethodID(JNIEnv*, jclass type, const char* name, const char* descriptor) {
  return reinterpret_cast<jmethodID>(
      const_cast<Method*>(findMethod(type, name, descriptor, false)));
}

jmethodID JNICALL GetStaticMethodID(JNIEnv*, jclass type, const char* name,
                                    const char* descriptor) {
  return reinterpret_cast<jmethodID>(const_cast<Method*>(findMethod(type, name, descriptor, true)));
}

jthrowable JNICALL ExceptionOccurred(JNIEnv*) {
  // Hands out the pending Object itself, and the exception stays pending.
  return reinterpret_cast<jthrowable>(pendingException);
}

jboolean JNICALL ExceptionCheck(JNIEnv*) {
  return pendingException != nullptr ? JNI_TRUE : JNI_FALSE;
}

void JNICALL ExceptionDescribe(JNIEnv*) {
  Object* exception = pendingException;
  if (exception == nullptr) return;
  // Cleared first; otherwise writeNatively, finding it still pending after a native write, would
  // report it as a failed write.
  pendingException = nullptr;
  // The record names the class in slash form, while the text on standard error uses dots.
  record("describe " + exception->type->text + "\n");
  writeErr(stackTraceText(exception));
}

void JNICALL ExceptionClear(JNIEnv*) { pendingException = nullptr; }

jint JNICALL Throw(JNIEnv*, jthrowable exception) {
  // Any Object can be thrown; the pointer becomes the pending exception as it is.
  pendingException = asObject(exception);
  return 0;
}

// Nothing is ever freed, so references need no tracking: global and local references are the
// object pointers, and deleting or framing them does nothing.
jobject JNICALL NewGlobalRef(JNIEnv*, jobject object) { return object; }
void JNICALL DeleteReference(JNIEnv*, jobject) {}
jobject JNICALL NewLocalRef(JNIEnv*, jobject object) { return object; }
jint JNICALL PushLocalFrame(JNIEnv*, jint) { return 0; }
jobject JNICALL PopLocalFrame(JNIEnv*, jobject result) { return result; }
jint JNICALL EnsureLocalCapacity(JNIEnv*, jint) { return 0; }

jboolean JNICALL IsSameObject(JNIEnv*, jobject a, jobject b) {
  return a == b ? JNI_TRUE : JNI_FALSE;
}

jclass JNICALL GetObjectClass(JNIEnv*, jobject object) {
  // A byte array made by NewByteArray has no class, so its class comes back null.
  return reinterpret_cast<jclass>(asObject(object)->type);
}

jobject JNICALL NewObjectA(JNIEnv*, jclass, jmethodID id, const jvalue* arguments) {
  // The jclass argument is ignored; the constructor's Method row alone decides what is made.
  return invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), arguments)).l;
}

jobject JNICALL NewObjectV(JNIEnv*, jclass, jmethodID id, va_list list) {
  return invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), list)).l;
}

jobject JNICALL NewObject(JNIEnv* env, jclass type, jmethodID id, ...) {
  va_list list;
  va_start(list, id);
  jobject result = NewObjectV(env, type, id, list);
  va_end(list);
  return result;
}

// Call<Type>Method, its V and A forms, for instances and for classes (Void below).
#define TESTJVM_CALLS(Type, ReturnType, field)                                                 \
  ReturnType JNICALL Call##Type##MethodV(JNIEnv*, jobject self, jmethodID id, va_list list) {  \
    return static_cast<ReturnType>(                                                            \
        invoke(asObject(self), *asMethod(id), argumentsFrom(*asMethod(id), list)) field);      \
  }                                                                                            \
  ReturnType JNICALL Call##Type##MethodA(JNIEnv*, jobject self, jmethodID id,                  \
                                         const jvalue* arguments) {                            \
    return static_cast<ReturnType>(                                                            \
        invoke(asObject(self), *asMethod(id), argumentsFrom(*asMethod(id), arguments)) field); \
  }                                                                                            \
  ReturnType JNICALL Call##Type##Method(JNIEnv* env, jobject self, jmethodID id, ...) {        \
    va_list list;                                                                              \
    va_start(list, id);                                                                        \
    ReturnType result = Call##Type##MethodV(env, self, id, list);                              \
    va_end(list);                                                                              \
    return result;                                                                             \
  }                                                                                            \
  ReturnType JNICALL CallStatic##Type##MethodV(JNIEnv*, jclass, jmethodID id, va_list list) {  \
    return static_cast<ReturnType>(                                                            \
        invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), list)) field);             \
  }                                                                                            \
  ReturnType JNICALL CallStatic##Type##MethodA(JNIEnv*, jclass, jmethodID id,                  \
                                               const jvalue* arguments) {                      \
    return static_cast<ReturnType>(                                                            \
        invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), arguments)) field);        \
  }                                                                                            \
  ReturnType JNICALL CallStatic##Type##Method(JNIEnv* env, jclass type, jmethodID id, ...) {   \
    va_list list;                                                                              \
    va_start(list, id);                                                                        \
    ReturnType result = CallStatic##Type##MethodV(env, type, id, list);                        \
    va_end(list);                                                                              \
    return result;                                                                             \
  }

// Each expansion gives six functions, for Object, Int and Boolean results, all going through
// invoke.
TESTJVM_CALLS(Object, jobject, .l)
TESTJVM_CALLS(Int, jint, .i)
TESTJVM_CALLS(Boolean, jboolean, .z)
#undef TESTJVM_CALLS

void JNICALL CallVoidMethodV(JNIEnv*, jobject self, jmethodID id, va_list list) {
  // Void calls discard invoke's result.
  invoke(asObject(self), *asMethod(id), argumentsFrom(*asMethod(id), list));
}

void JNICALL CallVoidMethodA(JNIEnv*, jobject self, jmethodID id, const jvalue* arguments) {
  invoke(asObject(self), *asMethod(id), argumentsFrom(*asMethod(id), arguments));
}

void JNICALL CallVoidMethod(JNIEnv* env, jobject self, jmethodID id, ...) {
  va_list list;
  va_start(list, id);
  CallVoidMethodV(env, self, id, list);
  va_end(list);
}

void JNICALL CallStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list list) {
  invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), list));
}

void JNICALL CallStaticVoidMethodA(JNIEnv*, jclass, jmethodID id, const jvalue* arguments) {
  invoke(nullptr, *asMethod(id), argumentsFrom(*asMethod(id), arguments));
}

void JNICALL CallStaticVoidMethod(JNIEnv* env, jclass type, jmethodID id, ...) {
  va_list list;
  va_start(list, id);
  CallStaticVoidMethodV(env, type, id, list);
  va_end(list);
}

jstring JNICALL NewStringUTF(JNIEnv*, const char* text) {
  // Taken as UTF-8 as it is, and not counted by nextStringFails, so failStringsFrom never makes it
  // fail.
  return reinterpret_cast<jstring>(newString(text));
}

// The code units as they came, in the record ("new-string" and each unit in hexadecimal),
// so that a test sees every one, also where UTF-8 has no character for it.
jstring JNICALL NewString(JNIEnv*, const jchar* units, jsize length) {
  // Counted before recording, so a String that fails leaves no new-string entry.
  if (nextStringFails()) return nullptr;
  const std::u16string text(units, units + length);
  std::string entry = "new-string";
  for (const char16_t unit : text) {
    char hex[8];
    // Each unit is written as " %04X": {0x41, 0xD83D} gives "new-string 0041 D83D"; five
    // characters plus the terminator fit in eight.
    std::snprintf(hex, sizeof hex, " %04X", static_cast<unsigned>(unit));
    entry += hex;
  }
  record(entry + "\n");
  // Lone surrogates appear in the record as they came, but become U+FFFD in the String's text.
  return reinterpret_cast<jstring>(newString(utf8OfUtf16(text)));
}

jsize JNICALL GetStringUTFLength(JNIEnv*, jstring string) {
  // The length in bytes of the UTF-8 text.
  return static_cast<jsize>(asObject(string)->text.size());
}

const char* JNICALL GetStringUTFChars(JNIEnv*, jstring string, jboolean* isCopy) {
  if (isCopy != nullptr) *isCopy = JNI_TRUE;
  const std::string& text = asObject(string)->text;
  // A malloc'd copy that ReleaseStringUTFChars frees, which is why isCopy is true.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void JNICALL ReleaseStringUTFChars(JNIEnv*, jstring, const char* chars) {
  std::free(const_cast<char*>(chars));
}

jsize JNICALL GetArrayLength(JNIEnv*, jarray array) {
  const Object* object = asObject(array);
  // Byte arrays count bytes; any other object counts its elements.
  return static_cast<jsize>(object->kind == Kind::ByteArray ? object->bytes.size()
                                                            : object->elements.size());
}

jobjectArray JNICALL NewObjectArray(JNIEnv*, jsize length, jclass type, jobject initial) {
  Object* array = newObject(Kind::ObjectArray, asObject(type));
  // Every element starts as `initial`, and is null when that is null.
  array->elements.assign(static_cast<std::size_t>(length), asObject(initial));
  return reinterpret_cast<jobjectArray>(array);
}

jobject JNICALL GetObjectArrayElement(JNIEnv*, jobjectArray array, jsize index) {
  // at() checks the index and throws std::out_of_range outside the array.
  return asReference(asObject(array)->elements.at(static_cast<std::size_t>(index)));
}

void JNICALL SetObjectArrayElement(JNIEnv*, jobjectArray array, jsize index, jobject value) {
  asObject(array)->elements.at(static_cast<std::size_t>(index)) = asObject(value);
}

jbyteArray JNICALL NewByteArray(JNIEnv*, jsize length) {
  Object* array = newObject(Kind::ByteArray);
  // New byte arrays are zero-filled.
  array->bytes.assign(static_cast<std::size_t>(length), '\0');
  return reinterpret_cast<jbyteArray>(array);
}

void JNICALL SetByteArrayRegion(JNIEnv*, jbyteArray array, jsize start, jsize length,
                                const jbyte* bytes) {
  // Replacing `length` bytes with `length` bytes keeps the array's size.
  asObject(array)->bytes.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length),
                                 reinterpret_cast<const char*>(bytes),
                                 static_cast<std::size_t>(length));
}

void JNICALL GetByteArrayRegion(JNIEnv*, jbyteArray array, jsize start, jsize length,
                                jbyte* bytes) {
  std::memcpy(bytes, asObject(array)->bytes.data() + start, static_cast<std::size_t>(length));
}

// Defined after theVm, which it returns.
jint JNICALL GetJavaVM(JNIEnv*, JavaVM** vm);

jclass JNICALL DefineClass(JNIEnv*, const char* name, jobject, const jbyte* bytes, jsize length) {
  record(std::string("define-class ") + name + "\n");
  // A class file begins with 0xCAFEBABE; the library reads no further.
  if (length < 4 || std::memcmp(bytes, "\xca\xfe\xba\xbe", 4) != 0) {
    // Fewer than four bytes, or any other start, raises ClassFormatError naming the class.
    raise("java/lang/ClassFormatError", name);
    return nullptr;
  }
  // Registered as a class by name like any other; its bytes are not kept.
  return reinterpret_cast<jclass>(classNamed(name));
}

jint JNICALL RegisterNatives(JNIEnv*, jclass type, const JNINativeMethod* methods, jint count) {
  Machine& m = machine();
  std::lock_guard<std::mutex> lock(m.mutex);
  for (jint i = 0; i < count; ++i) {
    // A later registration with the same class, name and signature replaces the earlier function.
    m.natives[nativeKey(asObject(type)->text, methods[i].name, methods[i].signature)] =
        methods[i].fnPtr;
  }
  return JNI_OK;
}

jint JNICALL ThrowNew(JNIEnv*, jclass type, const char* message) {
  // Going through raise marks the class throwable, as for any exception the library makes.
  raise(asObject(type)->text, message);
  return 0;
}

void JNICALL FatalError(JNIEnv*, const char* message) {
  std::fprintf(stderr, "testjvm: fatal error: %s\n", message);
  std::abort();
}

// Every slot of the table that is not implemented points at its own function, which names
// the slot and stops the process: a test that needs one more function learns which.
constexpr std::size_t kTableSlots = sizeof(JNINativeInterface_) / sizeof(void*);

// Slot is the index in JNINativeInterface_, so the message names the function that is missing.
template <std::size_t Slot>
void JNICALL missingFunction() {
  std::fprintf(stderr, "testjvm: JNI function slot %u is not implemented\n",
               static_cast<unsigned>(Slot));
  std::abort();
}

template <std::size_t... Slots>
void fillWithMissing(JNINativeInterface_& table, std::index_sequence<Slots...>) {
  using Function = void(JNICALL*)();
  // One instantiation per index, all with the same signature, copied over the table in slot order.
  const Function slots[] = {&missingFunction<Slots>...};
  // Ensures the table is exactly one pointer per slot, which the memcpy relies on.
  static_assert(sizeof slots == sizeof table, "one entry per slot");
  std::memcpy(&table, slots, sizeof table);
}

JNINativeInterface_ makeFunctionTable() {
  JNINativeInterface_ table;
  // Every slot first aborts with its number; the assignments below then put in the implemented
  // functions.
  fillWithMissing(table, std::make_index_sequence<kTableSlots>());
  table.GetVersion = GetVersion;
  table.FindClass = FindClass;
  table.Throw = Throw;
  table.ExceptionOccurred = ExceptionOccurred;
  table.ExceptionDescribe = ExceptionDescribe;
  table.ExceptionClear = ExceptionClear;
  table.ExceptionCheck = ExceptionCheck;
  table.FatalError = FatalError;
  table.PushLocalFrame = PushLocalFrame;
  table.PopLocalFrame = PopLocalFrame;
  table.NewGlobalRef = NewGlobalRef;
  table.DeleteGlobalRef = DeleteReference;
  table.DeleteLocalRef = DeleteReference;
  table.IsSameObject = IsSameObject;
  table.NewLocalRef = NewLocalRef;
  table.EnsureLocalCapacity = EnsureLocalCapacity;
  table.NewObject = NewObject;
  table.NewObjectV = NewObjectV;
  table.NewObjectA = NewObjectA;
  table.GetObjectClass = GetObjectClass;
  table.GetMethodID = GetMethodID;
  table.CallObjectMethod = CallObjectMethod;
  table.CallObjectMethodV = CallObjectMethodV;
  table.CallObjectMethodA = CallObjectMethodA;
  table.CallIntMethod = CallIntMethod;
  table.CallBooleanMethod = CallBooleanMethod;
  table.CallBooleanMethodV = CallBooleanMethodV;
  table.CallBooleanMethodA = CallBooleanMethodA;
  table.CallIntMethodV = CallIntMethodV;
  table.CallIntMethodA = CallIntMethodA;
  table.CallVoidMethod = CallVoidMethod;
  table.CallVoidMethodV = CallVoidMethodV;
  table.CallVoidMethodA = CallVoidMethodA;
  table.GetStaticMethodID = GetStaticMethodID;
  table.CallStaticObjectMethod = CallStaticObjectMethod;
  table.CallStaticObjectMethodV = CallStaticObjectMethodV;
  table.CallStaticObjectMethodA = CallStaticObjectMethodA;
  table.CallStaticIntMethod = CallStaticIntMethod;
  table.CallStaticBooleanMethod = CallStaticBooleanMethod;
  table.CallStaticBooleanMethodV = CallStaticBooleanMethodV;
  table.CallStaticBooleanMethodA = CallStaticBooleanMethodA;
  table.CallStaticIntMethodV = CallStaticIntMethodV;
  table.CallStaticIntMethodA = CallStaticIntMethodA;
  table.CallStaticVoidMethod = CallStaticVoidMethod;
  table.CallStaticVoidMethodV = CallStaticVoidMethodV;
  table.CallStaticVoidMethodA = CallStaticVoidMethodA;
  table.NewString = NewString;
  table.NewStringUTF = NewStringUTF;
  table.GetStringUTFLength = GetStringUTFLength;
  table.GetStringUTFChars = GetStringUTFChars;
  table.ReleaseStringUTFChars = ReleaseStringUTFChars;
  table.GetArrayLength = GetArrayLength;
  table.NewObjectArray = NewObjectArray;
  table.GetObjectArrayElement = GetObjectArrayElement;
  table.SetObjectArrayElement = SetObjectArrayElement;
  table.NewByteArray = NewByteArray;
  table.GetByteArrayRegion = GetByteArrayRegion;
  table.SetByteArrayRegion = SetByteArrayRegion;
  table.GetJavaVM = GetJavaVM;
  table.DefineClass = DefineClass;
  table.RegisterNatives = RegisterNatives;
  table.ThrowNew = ThrowNew;
  return table;
}

// Built when the library is loaded, before any JNIEnv is handed out.
const JNINativeInterface_ kFunctionTable = makeFunctionTable();
// The only JNIEnv, given to every thread by create, attach and GetEnv; the only per-thread state
// is pendingException.
JNIEnv theEnv{&kFunctionTable};

// ---- the invocation interface -----------------------------------------------------------

jint JNICALL DestroyJavaVM(JavaVM*) {
  // Recorded and flagged first, so wait-destroy waits end while this thread waits for the others.
  record("destroy-begin\n");
  Machine& m = machine();
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    m.destroying = true;
  }
  m.progressed.notify_all();
  // Like a real JVM, wait for every non-daemon thread, also those started meanwhile.
  for (;;) {
    std::vector<std::thread> running;
    {
      std::lock_guard<std::mutex> lock(m.mutex);
      // The list is taken out under the lock and joined outside it: waiting threads need m.mutex
      // to finish, and threads started meanwhile add themselves under it and are caught on the
      // next pass.
      running.swap(m.threads);
    }
    if (running.empty()) break;
    for (std::thread& thread : running) thread.join();
  }
  // `created` stays set, so a later create returns JNI_EEXIST.
  record("destroy\n");
  return JNI_OK;
}

jint JNICALL AttachCurrentThread(JavaVM*, void** env, void*) {
  // Every thread gets the one shared JNIEnv.
  record("attach\n");
  *env = &theEnv;
  return JNI_OK;
}

jint JNICALL DetachCurrentThread(JavaVM*) {
  record("detach\n");
  // The script's detachResult, 0 by default.
  return machine().script.detachResult;
}

// The version asked for is not checked.
jint JNICALL GetEnv(JavaVM*, void** env, jint) {
  *env = &theEnv;
  return JNI_OK;
}

// The first three slots are reserved and left null; the last, AttachCurrentThreadAsDaemon, shares
// AttachCurrentThread.
const JNIInvokeInterface_ kInvokeTable = {nullptr,
                                          nullptr,
                                          nullptr,
                                          DestroyJavaVM,
                                          AttachCurrentThread,
                                          DetachCurrentThread,
                                          GetEnv,
                                          AttachCurrentThread};
JavaVM theVm{&kInvokeTable};

jint JNICALL GetJavaVM(JNIEnv*, JavaVM** vm) {
  *vm = &theVm;
  return JNI_OK;
}

}  // namespace

// The two entry points; each variant of the library exports only some of them.
jint createJavaVm(JavaVM** vm, void** env, const JavaVMInitArgs* arguments) {
  // A script error is reported on standard error, and nothing is recorded.
  loadScriptOnce();
  Machine& m = machine();
  if (!m.scriptError.empty()) {
    std::fprintf(stderr, "testjvm: %s\n", m.scriptError.c_str());
    return JNI_ERR;
  }
  // A failed create leaves `created` unset, so with "create -1" every attempt returns -1 rather
  // than JNI_EEXIST.
  const jint result = m.created ? JNI_EEXIST : static_cast<jint>(m.script.createResult);
  std::string entry = "create " + std::to_string(result) + "\n";
  entry += "version " + std::to_string(arguments->version) + "\n";
  entry += std::string("ignore-unrecognized ") +
           (arguments->ignoreUnrecognized ? "true" : "false") + "\n";
  for (jint i = 0; i < arguments->nOptions; ++i) {
    const JavaVMOption& option = arguments->options[i];
    entry += std::string("option ") + option.optionString + "\n";
    // The "exit" option carries its function in extraInfo; if several are given, the last one
    // wins.
    if (std::string_view(option.optionString) == "exit") {
      m.exitHook = reinterpret_cast<void(JNICALL*)(jint)>(option.extraInfo);
    }
  }
  // The stack size of the thread calling create, so a test sees what stack the JVM was started on.
  entry += "thread-stack " + std::to_string(currentThreadStackSize()) + "\n";
  record(entry);
  // Recorded even on failure, so a test sees the options of each attempt.
  if (result != JNI_OK) return result;
  m.created = true;
  *vm = &theVm;
  *env = &theEnv;
  return JNI_OK;
}

jint defaultInitArgs(void* arguments) {
  loadScriptOnce();
  // Read through the JDK 1.1 layout of the init args; javaStackSize is filled in only when the
  // caller asks for version 1.1.
  zemra::Jdk11InitArgs* record11 = static_cast<zemra::Jdk11InitArgs*>(arguments);
  record("default-init-args " + std::to_string(record11->version) + "\n");
  if (record11->version == JNI_VERSION_1_1) {
    record11->javaStackSize = static_cast<jint>(machine().script.defaultStackSize);
  }
  return JNI_OK;
}

}  // namespace testjvm

// The exports. A variant of the library leaves one of the two entry points out.
extern "C" {

#ifndef TESTJVM_WITHOUT_CREATE
// Left out when TESTJVM_WITHOUT_CREATE is defined; the arguments are read as JavaVMInitArgs.
JNIEXPORT jint JNICALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* arguments) {
  return testjvm::createJavaVm(vm, env, static_cast<const JavaVMInitArgs*>(arguments));
}
#endif

#ifndef TESTJVM_WITHOUT_DEFAULT_ARGS
// Left out when TESTJVM_WITHOUT_DEFAULT_ARGS is defined.
JNIEXPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* arguments) {
  return testjvm::defaultInitArgs(arguments);
}
#endif

JNIEXPORT jint JNICALL JNI_GetCreatedJavaVMs(JavaVM** vms, jsize size, jsize* count) {
  // `created` is read without the lock.
  const bool created = testjvm::machine().created;
  // At most one VM is written, and only when the array has room for it.
  if (created && size > 0) *vms = &testjvm::theVm;
  *count = created ? 1 : 0;
  return JNI_OK;
}

}  // extern "C"
