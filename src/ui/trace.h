// Reasons a user can read: with ZEMRA_TRACE set to a non-empty value the launcher writes one
// line per decision to standard error, each starting "zemra: ". Without it nothing is
// formatted and nothing is written.
#pragma once

namespace zemra {

bool traceEnabled();

// printf-style; the line end is added.
void trace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace zemra
