/*
 * Builds Java strings from native bytes and from UTF-16 text through JNI. forJvm reads
 * sun.jnu.encoding through System.getProperty. It keeps that name as a global reference only when
 * Charset.isSupported accepts it; otherwise encoding_ stays null and decode falls back to
 * String(byte[]) with the default charset. newString(nativeText) passes its bytes and encoding_ to
 * decode. newArgumentString chooses between UTF-16 conversion and native decoding according to
 * platform::kArgumentsInUtf8, and newArgumentArray fills a String[] with its results in order.
 */
#include "jvm/java_strings.h"

#include <algorithm>

#include "platform/conventions.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

constexpr const char* kNativeEncodingProperty = "sun.jnu.encoding";

// System.getProperty(name); null when the JVM has no such property (an exception may be
// pending).
jstring systemProperty(JNIEnv* env, const char* name) {
  jclass system = env->FindClass("java/lang/System");
  if (system == nullptr) return nullptr;
  jmethodID getProperty =
      env->GetStaticMethodID(system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
  if (getProperty == nullptr) return nullptr;
  jstring key = env->NewStringUTF(name);
  if (key == nullptr) return nullptr;
  // The result is a local reference, or null when the property is unset or the call threw.
  return static_cast<jstring>(env->CallStaticObjectMethod(system, getProperty, key));
}

// The String made of `bytes` by String(byte[], String) with `encoding`, or by String(byte[])
// with the default charset when `encoding` is null.
jstring decode(JNIEnv* env, const std::string& bytes, jstring encoding) {
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return nullptr;
  // The constructor follows the encoding: a non-null encoding selects "([BLjava/lang/String;)V",
  // and null selects "([B)V", which decodes with the default charset.
  jmethodID constructor = env->GetMethodID(
      stringClass, "<init>", encoding != nullptr ? "([BLjava/lang/String;)V" : "([B)V");
  if (constructor == nullptr) return nullptr;
  const jsize length = static_cast<jsize>(bytes.size());
  jbyteArray array = env->NewByteArray(length);
  if (array == nullptr) return nullptr;
  env->SetByteArrayRegion(array, 0, length, reinterpret_cast<const jbyte*>(bytes.data()));
  jstring result = nullptr;
  // The copy above can raise an exception, and no object is built while one is pending.
  if (!env->ExceptionCheck()) {
    result = static_cast<jstring>(encoding != nullptr
                                      ? env->NewObject(stringClass, constructor, array, encoding)
                                      : env->NewObject(stringClass, constructor, array));
  }
  // The byte array is released on both paths, so repeated calls do not pile up local references.
  env->DeleteLocalRef(array);
  return result;
}

// Charset.isSupported(name): an encoding the JVM cannot decode would fail every string.
bool isSupportedCharset(JNIEnv* env, jstring name) {
  jclass charset = env->FindClass("java/nio/charset/Charset");
  if (charset == nullptr) return false;
  jmethodID isSupported = env->GetStaticMethodID(charset, "isSupported", "(Ljava/lang/String;)Z");
  if (isSupported == nullptr) return false;
  const jboolean supported = env->CallStaticBooleanMethod(charset, isSupported, name);
  // An exception from isSupported, such as an illegal charset name, counts as unsupported. The
  // caller clears it.
  return !env->ExceptionCheck() && supported == JNI_TRUE;
}

// The property's value for the trace.
std::string traceText(JNIEnv* env, jstring text) {
  const JavaStringChars chars(env, text);
  // Falls back to "?" so that the trace never formats a null pointer.
  return chars.get() != nullptr ? chars.get() : "?";
}

}  // namespace

JavaStrings JavaStrings::forJvm(JNIEnv* env) {
  JavaStrings strings;
  jstring encoding = systemProperty(env, kNativeEncodingProperty);
  if (encoding == nullptr) {
    // Cleared so that the JNI calls that follow the JVM's creation do not run with an exception
    // pending.
    if (env->ExceptionCheck()) env->ExceptionClear();
    trace("native text: the JVM has no %s; its default charset decodes native text",
          kNativeEncodingProperty);
    return strings;
  }
  // Read before the support check, so that both trace lines below can name the encoding.
  const std::string name = traceText(env, encoding);
  if (!isSupportedCharset(env, encoding)) {
    if (env->ExceptionCheck()) env->ExceptionClear();
    trace("native text: the JVM cannot decode its %s %s; its default charset decodes native text",
          kNativeEncodingProperty, name.c_str());
    env->DeleteLocalRef(encoding);
    return strings;
  }
  // Promoted to a global reference because the local one is deleted next and is valid only on this
  // thread, while every thread uses the result.
  strings.encoding_ = static_cast<jstring>(env->NewGlobalRef(encoding));
  env->DeleteLocalRef(encoding);
  trace("native text: decoded as %s (%s)", name.c_str(), kNativeEncodingProperty);
  return strings;
}

jstring JavaStrings::newString(JNIEnv* env, const std::string& nativeText) const {
  return decode(env, nativeText, encoding_);
}

jstring JavaStrings::newString(JNIEnv* env, std::u16string_view text) {
  // One unit more, so that even the empty text hands the JVM a valid address.
  std::vector<jchar> units(text.size() + 1);
  std::copy(text.begin(), text.end(), units.begin());
  // The length passed to NewString excludes the spare unit, so "" yields an empty String.
  return env->NewString(units.data(), static_cast<jsize>(text.size()));
}

jstring JavaStrings::newArgumentString(JNIEnv* env, const std::string& argument) const {
  // When kArgumentsInUtf8 is set, the UTF-8 argument becomes UTF-16 and no charset is involved;
  // otherwise it is decoded like any native text.
  return platform::kArgumentsInUtf8 ? newString(env, utf16FromUtf8(argument))
                                    : newString(env, argument);
}

jobjectArray JavaStrings::newArgumentArray(JNIEnv* env,
                                           const std::vector<std::string>& arguments) const {
  jclass stringClass = env->FindClass("java/lang/String");
  if (stringClass == nullptr) return nullptr;
  // Every element starts as null and is filled in argument order below.
  jobjectArray array =
      env->NewObjectArray(static_cast<jsize>(arguments.size()), stringClass, nullptr);
  if (array == nullptr) return nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    jstring element = newArgumentString(env, arguments[i]);
    // Null is returned as soon as one element cannot be made; an exception may be pending.
    if (element == nullptr) return nullptr;
    env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
    // The array now holds the element, so its local reference is dropped to keep the count flat
    // however many arguments there are.
    env->DeleteLocalRef(element);
  }
  return array;
}

}  // namespace zemra
