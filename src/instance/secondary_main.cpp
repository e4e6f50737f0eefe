#include "instance/secondary_main.h"

#include "jvm/attached_thread.h"
#include "jvm/jni_calls.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr int kThrew = -1;

struct SecondaryMain {
  jmethodID method = nullptr;
  bool returnsInt = false;
};

bool findSecondaryMain(JNIEnv* env, jclass mainClass, SecondaryMain& found) {
  found.method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)V");
  // The void form's lookup error is not the one to report when the int form exists.
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (found.method != nullptr) return true;
  found.returnsInt = true;
  found.method = env->GetStaticMethodID(mainClass, "secondaryMain", "([Ljava/lang/String;)I");
  return found.method != nullptr;
}

void callOn(JNIEnv* env, const JavaStrings& strings, const std::string& mainClass,
            const std::vector<std::string>& arguments, const platform::AnswerSender& answer) {
  std::string javaName;
  jclass mainType = findClassByNativeName(env, strings, mainClass, javaName);
  if (mainType == nullptr) {
    if (javaName.empty()) {
      trace("single instance: the main class's name cannot be made a Java string, no answer");
    } else {
      trace("single instance: main class %s not found, no answer", mainClass.c_str());
    }
    return;
  }
  SecondaryMain secondaryMain;
  if (!findSecondaryMain(env, mainType, secondaryMain)) {
    // The application takes no arguments of later starts: waiting for it to end would hang
    // the start for the application's whole life. Its absence is no fault of the application.
    env->ExceptionClear();
    trace("single instance: %s has no secondaryMain(String[]), the start is told so",
          mainClass.c_str());
    answer.refuse();
    return;
  }
  jobjectArray array = strings.newArgumentArray(env, arguments);
  if (array == nullptr) {
    trace("single instance: the arguments cannot be made Java strings, no answer");
    return;
  }
  if (secondaryMain.returnsInt) {
    jint result = env->CallStaticIntMethod(mainType, secondaryMain.method, array);
    // What a method that threw returned is undefined: the start must not take it for an
    // answer.
    if (env->ExceptionCheck()) result = kThrew;
    trace("single instance: secondaryMain (int form) answered %d", static_cast<int>(result));
    answer(result);
  } else {
    trace("single instance: secondaryMain (void form) answered 0 before the call");
    answer(0);
    env->CallStaticVoidMethod(mainType, secondaryMain.method, array);
  }
}

}  // namespace

void callSecondaryMain(JavaVM* vm, const JavaStrings& strings, const std::string& mainClass,
                       const std::vector<std::string>& arguments,
                       const platform::AnswerSender& answer) {
  AttachedThread thread(vm);
  JNIEnv* env = thread.env();
  if (env == nullptr) {
    trace("single instance: the request's thread cannot be attached to the JVM, no answer");
    return;
  }
  callOn(env, strings, mainClass, arguments, answer);
  describePendingException(env);
}

}  // namespace zemra
