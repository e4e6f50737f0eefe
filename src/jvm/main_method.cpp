#include "jvm/main_method.h"

#include <cstring>

#include "jvm/jni_calls.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace zemra {
namespace {

// The launch modes of the runtime's preparation: a main class, or a jar whose manifest names it.
constexpr jint kLaunchClass = 1;
constexpr jint kLaunchJar = 2;
// The first feature version whose `java` takes instance and argument-less main methods.
constexpr jint kInstanceMainVersion = 25;
// java.lang.reflect.Modifier.STATIC
constexpr jint kStaticModifier = 0x0008;
constexpr const char* kMainDescriptor = "([Ljava/lang/String;)V";
constexpr const char* kJavaFxApplication = "javafx.application.Application";

// What the runtime ships of its own launcher's preparation.
struct RuntimePreparation {
  jclass helper = nullptr;
  jmethodID checkAndLoadMain = nullptr;
  // The runtime's own method finder, from the version on that takes instance mains; else null.
  jclass methodFinder = nullptr;
  jmethodID findMainMethod = nullptr;
};

// The runtime's feature version (17, 25); 0 when it names none (before Java 10).
jint featureVersion(JNIEnv* env) {
  jclass runtime = optionalClass(env, "java/lang/Runtime");
  jmethodID version =
      optionalStaticMethod(env, runtime, "version", "()Ljava/lang/Runtime$Version;");
  jmethodID feature =
      optionalMethod(env, optionalClass(env, "java/lang/Runtime$Version"), "feature", "()I");
  if (version == nullptr || feature == nullptr) return 0;
  jobject value = env->CallStaticObjectMethod(runtime, version);
  if (value == nullptr) {
    env->ExceptionClear();
    return 0;
  }
  const jint number = env->CallIntMethod(value, feature);
  env->DeleteLocalRef(value);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return 0;
  }
  return number;
}

// The runtime's preparation; false when it ships none.
bool findRuntimePreparation(JNIEnv* env, RuntimePreparation& preparation) {
  preparation.helper = optionalClass(env, "sun/launcher/LauncherHelper");
  preparation.checkAndLoadMain = optionalStaticMethod(env, preparation.helper, "checkAndLoadMain",
                                                      "(ZILjava/lang/String;)Ljava/lang/Class;");
  if (preparation.checkAndLoadMain == nullptr) return false;
  const jint version = featureVersion(env);
  trace("main: prepared by the runtime's own launcher helper (feature version %d)",
        static_cast<int>(version));
  if (version >= kInstanceMainVersion) {
    preparation.methodFinder = optionalClass(env, "jdk/internal/misc/MethodFinder");
    preparation.findMainMethod =
        optionalStaticMethod(env, preparation.methodFinder, "findMainMethod",
                             "(Ljava/lang/Class;)Ljava/lang/reflect/Method;");
  }
  return true;
}

// True when the class `type` has the name `expected` (as Class.getName gives it).
bool hasName(JNIEnv* env, jmethodID getName, jclass type, const char* expected) {
  auto name = static_cast<jstring>(env->CallObjectMethod(type, getName));
  bool same = false;
  if (name != nullptr) {
    {
      const JavaStringChars chars(env, name);
      same = chars.get() != nullptr && std::strcmp(chars.get(), expected) == 0;
    }
    env->DeleteLocalRef(name);
  }
  env->ExceptionClear();
  return same;
}

// True when `type` extends the JavaFX application class, which the runtime starts through its
// own helper, main or not.
bool extendsJavaFxApplication(JNIEnv* env, jclass type) {
  jmethodID getName =
      optionalMethod(env, optionalClass(env, "java/lang/Class"), "getName", "()Ljava/lang/String;");
  if (getName == nullptr) return false;
  for (jclass superclass = env->GetSuperclass(type); superclass != nullptr;) {
    const bool found = hasName(env, getName, superclass, kJavaFxApplication);
    jclass next = found ? nullptr : env->GetSuperclass(superclass);
    env->DeleteLocalRef(superclass);
    if (found) return true;
    superclass = next;
  }
  return false;
}

// The reflection that asks a class for its own main(String[]) without initialising it.
struct DeclaredMainQuery {
  jmethodID getDeclaredMethod = nullptr;
  jmethodID getName = nullptr;
  jmethodID getModifiers = nullptr;
  jmethodID getReturnType = nullptr;
  jstring name = nullptr;
  jobjectArray parameters = nullptr;  // {String[].class}
};

// True when the first class from `type` up its superclasses that declares a main(String[])
// declares it static and void: the main that GetStaticMethodID finds, asked through
// reflection, which leaves the class uninitialised until the runtime's preparation is done.
bool declaresStaticMain(JNIEnv* env, jclass type) {
  jclass classType = optionalClass(env, "java/lang/Class");
  jclass methodType = optionalClass(env, "java/lang/reflect/Method");
  jclass stringArray = optionalClass(env, "[Ljava/lang/String;");
  DeclaredMainQuery query{
      optionalMethod(env, classType, "getDeclaredMethod",
                     "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;"),
      optionalMethod(env, classType, "getName", "()Ljava/lang/String;"),
      optionalMethod(env, methodType, "getModifiers", "()I"),
      optionalMethod(env, methodType, "getReturnType", "()Ljava/lang/Class;"),
      env->NewStringUTF("main"),
      stringArray == nullptr ? nullptr : env->NewObjectArray(1, classType, stringArray)};
  if (query.getDeclaredMethod == nullptr || query.getName == nullptr ||
      query.getModifiers == nullptr || query.getReturnType == nullptr || query.name == nullptr ||
      query.parameters == nullptr) {
    env->ExceptionClear();
    return false;
  }
  for (auto declaring = static_cast<jclass>(env->NewLocalRef(type)); declaring != nullptr;) {
    jobject method =
        env->CallObjectMethod(declaring, query.getDeclaredMethod, query.name, query.parameters);
    env->ExceptionClear();  // NoSuchMethodException: the superclass may declare it
    if (method != nullptr) {
      auto returned = static_cast<jclass>(env->CallObjectMethod(method, query.getReturnType));
      const bool isStatic = (env->CallIntMethod(method, query.getModifiers) & kStaticModifier) != 0;
      const bool isVoid = returned != nullptr && hasName(env, query.getName, returned, "void");
      env->ExceptionClear();
      if (returned != nullptr) env->DeleteLocalRef(returned);
      env->DeleteLocalRef(method);
      env->DeleteLocalRef(declaring);
      return isStatic && isVoid;
    }
    jclass next = env->GetSuperclass(declaring);
    env->DeleteLocalRef(declaring);
    declaring = next;
  }
  return false;
}

// The main method the runtime's finder takes for `type` (a java.lang.reflect.Method); null
// when it finds none.
jobject foundMainMethod(JNIEnv* env, const RuntimePreparation& preparation, jclass type) {
  jobject method =
      env->CallStaticObjectMethod(preparation.methodFinder, preparation.findMainMethod, type);
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return nullptr;
  }
  return method;
}

// A class without a main method, said as for a class without static main(String[]): the JVM's
// description of the refusal to find one, else the launcher's line.
Failure noMainMethod(JNIEnv* env, jclass type) {
  if (env->GetStaticMethodID(type, "main", kMainDescriptor) == nullptr &&
      describePendingException(env)) {
    return silentFailure();
  }
  return failureOf({kMsgMainMethodNotFound, {}});
}

// Static main(String[]) as written.
Expected<MainEntryPoint> staticMainAsWritten(JNIEnv* env, jclass type) {
  jmethodID method = env->GetStaticMethodID(type, "main", kMainDescriptor);
  if (method == nullptr) {
    if (describePendingException(env)) return silentFailure();
    return failureOf({kMsgMainMethodNotFound, {}});
  }
  return MainEntryPoint{type, method, true, true};
}

// True when `type` has a main method by the rules of the runtime's version. A class that
// FindClass has initialised already is asked through the plain lookup; a main jar's class,
// still uninitialised, through reflection.
bool hasMainMethod(JNIEnv* env, const RuntimePreparation& preparation, jclass type,
                   bool initialised) {
  if (preparation.findMainMethod != nullptr) {
    jobject method = foundMainMethod(env, preparation, type);
    if (method == nullptr) return false;
    env->DeleteLocalRef(method);
    return true;
  }
  if (initialised) return optionalStaticMethod(env, type, "main", kMainDescriptor) != nullptr;
  return declaresStaticMain(env, type);
}

// The main method that the runtime's finder took, with how it is called.
Expected<MainEntryPoint> foundEntryPoint(JNIEnv* env, const RuntimePreparation& preparation,
                                         jclass type) {
  jobject method = foundMainMethod(env, preparation, type);
  jclass methodClass = optionalClass(env, "java/lang/reflect/Method");
  jmethodID modifiers = optionalMethod(env, methodClass, "getModifiers", "()I");
  jmethodID parameterCount = optionalMethod(env, methodClass, "getParameterCount", "()I");
  if (method == nullptr || modifiers == nullptr || parameterCount == nullptr) {
    return noMainMethod(env, type);
  }
  MainEntryPoint entry{type, nullptr, true, true};
  entry.isStatic = (env->CallIntMethod(method, modifiers) & kStaticModifier) != 0;
  entry.takesArguments = env->CallIntMethod(method, parameterCount) > 0;
  env->DeleteLocalRef(method);
  if (describePendingException(env)) return silentFailure();
  // Looked up by name, as `java` does: the lookup initialises the class, whose static
  // initialiser runs now, after the runtime's preparation.
  const char* descriptor = entry.takesArguments ? kMainDescriptor : "()V";
  entry.method = entry.isStatic ? env->GetStaticMethodID(type, "main", descriptor)
                                : env->GetMethodID(type, "main", descriptor);
  if (entry.method == nullptr) {
    describePendingException(env);
    return silentFailure();
  }
  return entry;
}

// The main class as `java` names it to its preparation: a jar whose manifest names it, or the
// class name with "." between the package parts.
jstring launchTarget(JNIEnv* env, const JavaStrings& strings, const MainCall& call) {
  if (call.startsAsJar) return strings.newString(env, call.mainJar);
  return strings.newString(env, dottedClassName(call.mainClass));
}

}  // namespace

Expected<MainEntryPoint> prepareMainMethod(JNIEnv* env, const JavaStrings& strings,
                                           const MainCall& call, jclass mainClass) {
  RuntimePreparation preparation;
  if (!findRuntimePreparation(env, preparation)) return staticMainAsWritten(env, mainClass);
  // The launcher's own line for a class without main; the preparation would end the process.
  if (!extendsJavaFxApplication(env, mainClass) &&
      !hasMainMethod(env, preparation, mainClass, !call.startsAsJar)) {
    return noMainMethod(env, mainClass);
  }
  jstring target = launchTarget(env, strings, call);
  if (target == nullptr) {
    describePendingException(env);
    return silentFailure();
  }
  // Refusals that only the runtime's rules know end the process here, as under `java`.
  auto prepared = static_cast<jclass>(
      env->CallStaticObjectMethod(preparation.helper, preparation.checkAndLoadMain, JNI_TRUE,
                                  call.startsAsJar ? kLaunchJar : kLaunchClass, target));
  env->DeleteLocalRef(target);
  if (prepared == nullptr) {
    describePendingException(env);
    return silentFailure();
  }
  if (preparation.findMainMethod != nullptr) return foundEntryPoint(env, preparation, prepared);
  return staticMainAsWritten(env, prepared);
}

void callMainEntryPoint(JNIEnv* env, const MainEntryPoint& entry, jobjectArray arguments) {
  if (entry.isStatic) {
    if (entry.takesArguments) {
      env->CallStaticVoidMethod(entry.type, entry.method, arguments);
    } else {
      env->CallStaticVoidMethod(entry.type, entry.method);
    }
    return;
  }
  jmethodID constructor = env->GetMethodID(entry.type, "<init>", "()V");
  if (constructor == nullptr) return;
  jobject instance = env->NewObject(entry.type, constructor);
  if (instance == nullptr) return;
  if (entry.takesArguments) {
    env->CallVoidMethod(instance, entry.method, arguments);
  } else {
    env->CallVoidMethod(instance, entry.method);
  }
  env->DeleteLocalRef(instance);
}

}  // namespace zemra
