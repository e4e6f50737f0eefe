// Lock rules that the compiler checks: Clang's thread-safety analysis (-Wthread-safety, on in
// every Clang build) proves that each member marked GUARDED_BY is touched only with its mutex
// held, and that a function marked REQUIRES is only called so. Other compilers see nothing.
#pragma once

#if defined(__clang__)
#define ZEMRA_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZEMRA_THREAD_ANNOTATION(x)
#endif

// A type that is a lock (a capability, in the analysis's words).
#define CAPABILITY(name) ZEMRA_THREAD_ANNOTATION(capability(name))
// An object that holds a lock from its construction until its destruction.
#define SCOPED_CAPABILITY ZEMRA_THREAD_ANNOTATION(scoped_lockable)
// A member that may be read or written only with the lock held.
#define GUARDED_BY(lock) ZEMRA_THREAD_ANNOTATION(guarded_by(lock))
// A function that its callers call with the lock held.
#define REQUIRES(...) ZEMRA_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function that takes the lock itself: its callers must not hold it.
#define EXCLUDES(...) ZEMRA_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// A function that returns with the lock held, or with it given back.
#define ACQUIRE(...) ZEMRA_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) ZEMRA_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// A function whose body the analysis cannot follow (a lock handed to the standard library's
// condition variable); its callers are still checked against its other annotations.
#define NO_THREAD_SAFETY_ANALYSIS ZEMRA_THREAD_ANNOTATION(no_thread_safety_analysis)
