// The executable's string table.
#pragma once

namespace zemra::platform {

// Copies the text of `id` into `buffer` (at most size-1 characters and a NUL) and returns
// the number of characters copied; 0 when the id is not in the table.
int loadStringResource(unsigned id, char* buffer, int size);

}  // namespace zemra::platform
