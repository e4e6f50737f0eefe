/*
 * Locates the localedef compiler and a locale's sources and gzip-compressed character map under
 * /usr/share/i18n, and compiles the locale into a folder under its name. A non-empty result from
 * missingForLocale lets a test skip before compileLocale.
 */
#include "support/posix/compiled_locale.h"

#include "support/test_support.h"

namespace zemra::test {
namespace {

namespace fs = std::filesystem;

const fs::path kLocaleCompiler = "/usr/bin/localedef";

fs::path sourcesOf(const LocaleDefinition& locale) {
  return fs::path("/usr/share/i18n/locales") / locale.sources;
}

fs::path characterMapOf(const LocaleDefinition& locale) {
  return fs::path("/usr/share/i18n/charmaps") / (std::string(locale.characterMap) + ".gz");
}

}  // namespace

std::string localeName(const LocaleDefinition& locale) {
  return std::string(locale.sources) + "." + locale.characterMap;
}

std::string missingForLocale(const LocaleDefinition& locale) {
  for (const fs::path& needed : {kLocaleCompiler, sourcesOf(locale), characterMapOf(locale)}) {
    // The files are checked in the order compiler, sources, map, and only the first missing one is
    // named.
    if (!fs::exists(needed)) return "no " + needed.string() + " to make " + localeName(locale);
  }
  return {};
}

bool compileLocale(const LocaleDefinition& locale, const fs::path& folder, std::string& errors) {
  fs::create_directories(folder);
  const fs::path compiled = folder / localeName(locale);
  const ProcessResult made = runProcessCapturingErrors(
      kLocaleCompiler.string(),
      {"-i", locale.sources, "-f", locale.characterMap, compiled.string()});
  // Success means the compiled LC_CTYPE exists, not a zero exit code, so a nonzero status with
  // that file written still counts.
  if (fs::exists(compiled / "LC_CTYPE")) return true;
  // The exit code comes first, then standard output and standard error.
  errors = "localedef: " + std::to_string(made.exitCode) + "\n" + made.output + made.errors;
  return false;
}

}  // namespace zemra::test
