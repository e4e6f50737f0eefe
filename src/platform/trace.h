// Reasons a user can read: with ZEMRA_TRACE set to a non-empty value when the process starts,
// the launcher writes one line per decision to standard error, each starting "zemra: ".
// Without it nothing is formatted and nothing is written.
#pragma once

namespace zemra {

// Reads ZEMRA_TRACE. Called once at start-up, before a second thread exists: threads that
// trace later never read the environment, which the run flow changes while they run.
void initializeTrace();

bool traceEnabled();

// printf-style; the line end is added.
void trace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace zemra
