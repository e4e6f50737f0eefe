// Stamping: a copy of a Zemra launcher made the application's own, with its icon, its version
// resource and the launcher's manifest, every other resource kept as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stamp/icon_file.h"
#include "stamp/version_resource.h"

namespace zemra::stamp {

// What goes into the copy.
struct Stamp {
  std::optional<std::vector<IconImage>> icon;  // replaces icon group 1 and its images
  std::string versionResource;                 // replaces version resource 1
  bool utf8CodePage = false;                   // the process's ANSI code page is UTF-8
};

// The manifest element that makes UTF-8 the process's ANSI code page.
inline constexpr std::string_view kUtf8CodePageElement =
    "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8"
    "</activeCodePage>";

// The texts of the version resource of a copy named `fileName`: `texts`, the version, the
// original and the internal name, in the order of their keys.
std::vector<VersionString> versionStrings(const VersionNumbers& version,
                                          std::vector<VersionString> texts,
                                          std::string_view fileName);

// The stamped image of the launcher image `launcher`; false, with what is wrong, when that
// is not a Zemra launcher that can be stamped.
bool stampedImage(std::string_view launcher, const Stamp& stamp, std::string& image,
                  std::string& problem);

// What the command asks for. Paths and texts are UTF-8 on Windows, the bytes the shell handed
// over on POSIX.
struct StampRequest {
  std::string launcher;
  std::string output;
  std::optional<std::string> iconFile;
  VersionNumbers version{};
  std::vector<VersionString> texts;  // ProductName, CompanyName, ... as given
  bool utf8CodePage = false;
};

// Reads the launcher and the icon file, stamps, and writes the output (a temporary file beside
// it, then renamed over it); false, with what is wrong and nothing written, when it cannot.
bool stampLauncher(const StampRequest& request, std::string& problem);

}  // namespace zemra::stamp
