// Where an error line reaches the user: the one thing in which the console launcher and the
// window launcher differ. Each executable links one half, chosen by the build file:
// error_display_console.cpp (the console launcher, on either system, and the test programs)
// or win32/error_display_window.cpp (the window launcher, which has no console).
#pragma once

#include <string>

namespace zemra::platform {

// Whether standard output takes the error line: always from the console launcher; from the
// window launcher only when it is a file or a pipe, since nobody reads a console it lacks.
bool errorLineGoesToStandardOutput();

// Shows the error's text where a person sees it when there is no console: a message box
// captioned with `caption` (the run flow's: "Product Name", else the executable's name). The
// console launcher shows nothing more.
void showErrorWindow(const std::string& text, const std::string& caption);

}  // namespace zemra::platform
