// The platform halves of the test helpers.
#pragma once

#include <string>

namespace zemra::test {

int processId();

// The C library's descriptor calls, by one name on every platform. A pipe's ends and a
// duplicate are not handed on to child processes.
bool openPipe(int ends[2]);
int duplicateDescriptor(int descriptor);  // -1 when it fails
// Points `target` where `descriptor` points; false when it fails.
bool duplicateOnto(int descriptor, int target);
// The bytes read, 0 at the end, -1 on a failure.
long readDescriptor(int descriptor, char* buffer, unsigned size);
void closeDescriptor(int descriptor);

// Waits, at most two minutes, until no process holds a lock file (".lock") in `folder`: the
// startup cache's assemblers have ended.
void waitForLockFiles(const std::string& folder);

}  // namespace zemra::test
