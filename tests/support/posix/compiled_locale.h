// A locale the machine may not have installed, compiled into a folder of the test's own: the
// system's locales stay as they are, and LOCPATH names the folder for the processes that use it.
#pragma once

#include <filesystem>
#include <string>

namespace zemra::test {

struct LocaleDefinition {
  const char* sources;       // the locale's sources in /usr/share/i18n/locales, e.g. "de_DE"
  const char* characterMap;  // its character map in /usr/share/i18n/charmaps, e.g. "ISO-8859-1"
};

// German with Latin-1 bytes: "ü" is the one byte 0xFC, not UTF-8.
inline constexpr LocaleDefinition kGermanLatin1{"de_DE", "ISO-8859-1"};

// The name that LC_ALL gives the compiled locale: "de_DE.ISO-8859-1".
std::string localeName(const LocaleDefinition& locale);

// What the machine lacks to compile the locale (the compiler, the sources, the character map),
// for the test's skip; empty when nothing is missing.
std::string missingForLocale(const LocaleDefinition& locale);

// Compiles the locale into `folder` (created), the folder for LOCPATH; false with the
// compiler's status and output in `errors`.
bool compileLocale(const LocaleDefinition& locale, const std::filesystem::path& folder,
                   std::string& errors);

}  // namespace zemra::test
