/*
 * Small JNI helpers. The optional* lookups turn a missing class or method into a null with the
 * exception cleared. newJavaObject builds an object, and exitThroughSystemExit ends the process
 * through System.exit. findClassByNativeName decodes a native class name through JavaStrings,
 * takes its modified UTF-8 form, and resolves it either with FindClass or, for ClassState::Loaded,
 * first with loadedClass. loadedClass builds on optionalClass and optionalStaticMethod, so a
 * missing piece gives null with nothing pending.
 */
#include "jvm/jni_calls.h"

#include "platform/text.h"

namespace zemra {
namespace {

// The class `javaName` (slash form, modified UTF-8) as the system class loader loads it,
// without initialising it; null, with nothing pending, when it cannot be had so. A name that
// holds a "." is left to FindClass, which refuses it, where Class.forName would take it.
jclass loadedClass(JNIEnv* env, const std::string& javaName) {
  if (javaName.find('.') != std::string::npos) return nullptr;
  jclass classType = optionalClass(env, "java/lang/Class");
  jmethodID forName = optionalStaticMethod(
      env, classType, "forName", "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
  jclass loaderType = optionalClass(env, "java/lang/ClassLoader");
  jmethodID systemLoader =
      optionalStaticMethod(env, loaderType, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
  // Checked once after all four lookups, since the optional* helpers already give null for a null
  // class.
  if (forName == nullptr || systemLoader == nullptr) return nullptr;
  const std::string binaryName = dottedClassName(javaName);
  jobject loader = env->CallStaticObjectMethod(loaderType, systemLoader);
  jstring name = env->NewStringUTF(binaryName.c_str());
  jclass type = nullptr;
  if (loader != nullptr && name != nullptr) {
    // JNI_FALSE asks forName to load the class without running its static initialiser.
    type = static_cast<jclass>(
        env->CallStaticObjectMethod(classType, forName, name, JNI_FALSE, loader));
  }
  // A refusal is said again by FindClass, in its own words.
  env->ExceptionClear();
  // Only the temporaries are freed; the returned class stays a local reference for the caller.
  if (name != nullptr) env->DeleteLocalRef(name);
  if (loader != nullptr) env->DeleteLocalRef(loader);
  return type;
}

}  // namespace

jclass optionalClass(JNIEnv* env, const char* name) {
  jclass type = env->FindClass(name);
  // FindClass leaves NoClassDefFoundError pending on failure; clearing it makes the null a plain
  // answer.
  if (type == nullptr) env->ExceptionClear();
  return type;
}

jmethodID optionalStaticMethod(JNIEnv* env, jclass type, const char* name, const char* descriptor) {
  if (type == nullptr) return nullptr;
  jmethodID method = env->GetStaticMethodID(type, name, descriptor);
  if (method == nullptr) env->ExceptionClear();
  return method;
}

jmethodID optionalMethod(JNIEnv* env, jclass type, const char* name, const char* descriptor) {
  if (type == nullptr) return nullptr;
  jmethodID method = env->GetMethodID(type, name, descriptor);
  if (method == nullptr) env->ExceptionClear();
  return method;
}

jobject newJavaObject(JNIEnv* env, const char* className, const char* descriptor,
                      jobject argument) {
  jclass type = env->FindClass(className);
  if (type == nullptr) return nullptr;
  jmethodID constructor = env->GetMethodID(type, "<init>", descriptor);
  if (constructor == nullptr) return nullptr;
  // The argument is passed only when one is given, so a "()V" constructor receives no extra value.
  return argument == nullptr ? env->NewObject(type, constructor)
                             : env->NewObject(type, constructor, argument);
}

jclass findClassByNativeName(JNIEnv* env, const JavaStrings& strings, const std::string& nativeName,
                             std::string& javaName, ClassState state) {
  javaName.clear();
  // The bytes are decoded with the JVM's native encoding, as the runtime decodes names on its
  // command line.
  jstring name = strings.newString(env, nativeName);
  if (name == nullptr) return nullptr;
  const JavaStringChars chars(env, name);
  if (chars.get() == nullptr) return nullptr;
  // Filled before the lookup, so the caller can name the class even when it is not found.
  javaName = chars.get();
  if (state == ClassState::Loaded) {
    // When loadedClass gives null, control falls through to FindClass, which initialises the class
    // or leaves the reason pending.
    if (jclass loaded = loadedClass(env, javaName)) return loaded;
  }
  return env->FindClass(chars.get());
}

bool describePendingException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  // ExceptionDescribe prints the exception and clears it.
  env->ExceptionDescribe();
  return true;
}

void exitThroughSystemExit(JNIEnv* env, jint status) {
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) return;
  jmethodID exit = env->GetStaticMethodID(system, "exit", "(I)V");
  if (exit == nullptr) return;
  // The call returns only if System.exit threw; that exception is then printed.
  env->CallStaticVoidMethod(system, exit, status);
  describePendingException(env);
}

}  // namespace zemra
