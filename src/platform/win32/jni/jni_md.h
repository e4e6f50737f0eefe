/* The machine-dependent part of jni.h for the Windows builds: the Win32 calling convention
   and the type sizes of the LLP64 and ILP32 Windows models. */
#ifndef ZEMRA_JNI_MD_H
#define ZEMRA_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
