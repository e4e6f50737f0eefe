#include "jvm/jni_calls.h"

namespace zemra {

jobject newJavaObject(JNIEnv* env, const char* className, const char* descriptor,
                      jobject argument) {
  jclass type = env->FindClass(className);
  if (type == nullptr) return nullptr;
  jmethodID constructor = env->GetMethodID(type, "<init>", descriptor);
  if (constructor == nullptr) return nullptr;
  return argument == nullptr ? env->NewObject(type, constructor)
                             : env->NewObject(type, constructor, argument);
}

jclass findClassByNativeName(JNIEnv* env, const JavaStrings& strings, const std::string& nativeName,
                             std::string& javaName) {
  javaName.clear();
  jstring name = strings.newString(env, nativeName);
  if (name == nullptr) return nullptr;
  const JavaStringChars chars(env, name);
  if (chars.get() == nullptr) return nullptr;
  javaName = chars.get();
  return env->FindClass(chars.get());
}

bool describePendingException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionDescribe();
  return true;
}

void exitThroughSystemExit(JNIEnv* env, jint status) {
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) return;
  jmethodID exit = env->GetStaticMethodID(system, "exit", "(I)V");
  if (exit == nullptr) return;
  env->CallStaticVoidMethod(system, exit, status);
  describePendingException(env);
}

}  // namespace zemra
