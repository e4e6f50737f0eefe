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

void describePendingException(JNIEnv* env) {
  if (env->ExceptionOccurred() != nullptr) env->ExceptionDescribe();
}

}  // namespace zemra
