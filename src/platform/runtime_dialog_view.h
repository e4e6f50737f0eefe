// Showing the runtime-not-found dialog: the dialog resource on Windows, a conversation on the
// terminal on POSIX. The view only shows and asks; what a picked folder means is the
// caller's decision, handed back through `folderPicked`.
#pragma once

#include <functional>
#include <string>

namespace zemra::platform {

// How the dialog ended; the values are those of the Win32 dialog result.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kDialogNotShown = -1;

struct RuntimeDialogRequest {
  std::string message;      // the not-found message, version requirement included
  std::string browseTitle;  // the folder browser's title
  // Called with each folder the user picks; the answer says whether OK may be pressed now.
  std::function<bool(const std::string& folder)> folderPicked;
};

// Shows the dialog modally, owned by the calling thread's active window. kDialogNotShown when
// it cannot be shown: no display, or on POSIX no terminal on standard input.
int showRuntimeDialog(const RuntimeDialogRequest& request);

}  // namespace zemra::platform
