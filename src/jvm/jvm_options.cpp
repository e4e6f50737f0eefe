#include "jvm/jvm_options.h"

#include <algorithm>
#include <limits>

#include "config/launcher_ini.h"
#include "jre/runtime_home.h"
#include "jvm/argument_file.h"
#include "jvm/class_path.h"
#include "jvm/java_vm.h"
#include "jvm/two_word_options.h"
#include "launcher/module_path.h"
#include "platform/conventions.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "ui/messages.h"

namespace zemra {
namespace {

using platform::kListSeparator;
using platform::kPathSeparator;

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr std::string_view kJavaCommandPrefix = "-Dsun.java.command=";

bool setsJavaCommand(const std::vector<std::string>& options) {
  return std::any_of(options.begin(), options.end(), [](const std::string& option) {
    return option.compare(0, kJavaCommandPrefix.size(), kJavaCommandPrefix) == 0;
  });
}

void appendListSeparatorIfMissing(std::string& list) {
  if (!list.empty() && list.back() != kListSeparator) list += kListSeparator;
}

std::string searchPathReference() { return std::string("%") + platform::kPathVariable + "%"; }

// ---- "Virtual Machine Parameters" -------------------------------------------------------

// The position after the character at `i`: a double-byte character is stepped over whole.
std::size_t nextCharacter(std::string_view text, std::size_t i) {
  return platform::isLeadByte(text[i]) && i + 1 < text.size() ? i + 2 : i + 1;
}

// Where the token that starts at `start` ends: at a blank outside double quotes, or at the
// end of the text. A quote opens a section that runs to the next quote (a doubled closing
// quote closes it too, and stays); a quote without a partner protects the text only up to
// the next blank. Each search stops where its answer is, so the whole text is read once.
std::size_t tokenEnd(std::string_view text, std::size_t start) {
  std::size_t position = start;
  while (true) {
    std::size_t next = position;
    while (next < text.size() && text[next] != kBlank && text[next] != kQuote) {
      next = nextCharacter(text, next);
    }
    if (next == text.size() || text[next] == kBlank) return next;
    // An opening quote: find its partner, noting the first blank on the way.
    std::size_t firstBlank = kNotFound;
    std::size_t closing = next + 1;
    while (closing < text.size() && text[closing] != kQuote) {
      if (text[closing] == kBlank && firstBlank == kNotFound) firstBlank = closing;
      closing = nextCharacter(text, closing);
    }
    if (closing >= text.size()) return firstBlank == kNotFound ? text.size() : firstBlank;
    if (closing + 1 < text.size() && text[closing + 1] == kQuote) ++closing;
    position = closing + 1;
  }
}

// Removes each pair of double quotes and keeps the text between; a doubled closing quote
// leaves one quote in the text, and a quote without a partner stays.
void unquote(std::string& token) {
  std::string kept;
  std::size_t position = 0;
  for (std::size_t opening = findCharacter(token, kQuote); opening != kNotFound;
       opening = findCharacter(token, kQuote, position)) {
    std::size_t closing = findCharacter(token, kQuote, opening + 1);
    if (closing == kNotFound) break;
    if (closing + 1 < token.size() && token[closing + 1] == kQuote) ++closing;
    kept.append(token, position, opening - position);
    kept.append(token, opening + 1, closing - opening - 1);
    position = closing + 1;
  }
  if (position == 0) return;
  kept.append(token, position);
  token = std::move(kept);
}

// The numbers of a size text: they start at its first digit or colon; a colon starts the
// next number, anything else but a digit is skipped. Scanning stops before `end`. A number
// too large for 32 bits stays at the largest 32-bit value instead of wrapping around.
struct NumberScan {
  std::size_t start = 0;
  std::vector<std::uint64_t> numbers;
};

NumberScan scanNumbers(std::string_view text, std::size_t end) {
  NumberScan scan;
  scan.start = std::min(text.find_first_of("0123456789:"), text.size());
  if (scan.start == text.size()) return scan;
  scan.numbers.push_back(0);
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint32_t>::max();
  for (std::size_t i = scan.start; i < end; ++i) {
    const char c = text[i];
    if (c == ':') {
      scan.numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      std::uint64_t& number = scan.numbers.back();
      number = std::min(number * 10 + static_cast<std::uint64_t>(c - '0'), kLargest);
    }
  }
  return scan;
}

std::uint64_t numberAt(const NumberScan& scan, std::size_t index) {
  return index < scan.numbers.size() ? scan.numbers[index] : 0;
}

bool hasMemoryPrefix(std::string_view token) {
  const std::string_view prefix = token.substr(0, 4);
  return prefix == "-Xms" || prefix == "-Xmx" || prefix == "-Xss";
}

bool endsInShareLetter(std::string_view token) {
  return !token.empty() && std::string_view("PpTt").find(token.back()) != std::string_view::npos;
}

// "-Xmx50:64:512p": 50 % of the physical memory (P) or of the free address space (T), at
// least 64 MiB and at most 512 MiB, in kibibytes. Computed in 64 bits: a share of a 64-bit
// address space does not fit 32.
std::string resolveMemoryShare(const std::string& token, const platform::MemoryStatus& memory) {
  const NumberScan scan = scanNumbers(token, token.size() - 1);
  const std::uint64_t share = numberAt(scan, 0);
  const std::uint64_t minimum = numberAt(scan, 1) * 1024;
  const std::uint64_t maximum = numberAt(scan, 2) * 1024;
  const bool physical = token.back() == 'P' || token.back() == 'p';
  const std::uint64_t basis =
      (physical ? memory.totalPhysical : memory.availableAddressSpace) >> 10;
  const double exact = static_cast<double>(basis) * (static_cast<double>(share) * 0.01);
  constexpr double kBeyond64Bits = 18446744073709551616.0;
  std::uint64_t size = exact >= kBeyond64Bits ? std::numeric_limits<std::uint64_t>::max()
                                              : static_cast<std::uint64_t>(exact);
  if (maximum != 0 && size > maximum) size = maximum;
  if (minimum > size) size = minimum;  // after the maximum: the minimum wins a conflict
  return token.substr(0, scan.start) + std::to_string(size) + "K";
}

std::uint64_t stackSizeUnit(char letter) {
  switch (letter) {
    case 'G':
    case 'g':
      return std::uint64_t{1} << 30;
    case 'M':
    case 'm':
      return std::uint64_t{1} << 20;
    case 'K':
    case 'k':
      return 1024;
    default:
      return 1;
  }
}

// The stack size of "-Xss<number><unit>". A value that ends in a digit is a byte count whose
// last digit counts like the others. A size beyond what a thread's stack size can hold is
// not taken; the JVM judges the option itself.
void readStackSize(std::string_view value, std::int32_t& mainThreadStackSize) {
  if (value.empty()) return;
  const char last = value.back();
  const bool endsInDigit = last >= '0' && last <= '9';
  const NumberScan scan = scanNumbers(value, endsInDigit ? value.size() : value.size() - 1);
  if (scan.start != 0 || scan.numbers.size() != 1) return;
  const std::uint64_t bytes = scan.numbers[0] * (endsInDigit ? 1 : stackSizeUnit(last));
  if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return;
  mainThreadStackSize = static_cast<std::int32_t>(bytes);
}

// A memory share resolved and the stack size read from an "-Xss" option.
std::string resolveSizes(std::string option, const platform::MemoryStatus& memory,
                         std::int32_t& mainThreadStackSize) {
  if (hasMemoryPrefix(option) && endsInShareLetter(option)) {
    option = resolveMemoryShare(option, memory);
  }
  if (option.compare(0, 4, "-Xss") == 0) {
    readStackSize(std::string_view(option).substr(4), mainThreadStackSize);
  }
  return option;
}

}  // namespace

std::string processVmParameter(std::string token, const platform::MemoryStatus& memory,
                               std::int32_t& mainThreadStackSize) {
  unquote(token);
  return resolveSizes(std::move(token), memory, mainThreadStackSize);
}

bool splitVmParameters(std::string_view text, const platform::MemoryStatus& memory,
                       std::int32_t& mainThreadStackSize,
                       const ArgumentFileReader& readArgumentFile,
                       std::vector<std::string>& options) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = tokenEnd(text, start);
    std::string token = processVmParameter(std::string(text.substr(start, end - start)), memory,
                                           mainThreadStackSize);
    std::string name;
    std::string fileText;
    if (!namesArgumentFile(token, name)) {
      options.push_back(withoutAtEscape(std::move(token)));
    } else if (readArgumentFile(name, fileText)) {
      // In place, so that a later "-Xss" still overrides an earlier one.
      const std::vector<std::string> arguments = splitArgumentFile(fileText);
      trace("JVM options: argument file %s: %s options", name.c_str(),
            std::to_string(arguments.size()).c_str());
      for (const std::string& argument : arguments) {
        options.push_back(resolveSizes(argument, memory, mainThreadStackSize));
      }
    } else {
      return false;
    }
    start = text.find_first_not_of(kBlank, end);
    if (start == std::string_view::npos) break;
  }
  return true;
}

std::string javaCommandOption(const std::string& mainClass,
                              const std::vector<std::string>& arguments) {
  std::string command = mainClass;
  std::replace(command.begin(), command.end(), '/', '.');
  // An option is native text: on Windows a character of an argument that the ANSI code page
  // lacks becomes "?" here, while main receives it whole.
  for (const std::string& argument : arguments) {
    command += kBlank + platform::nativeTextOfArgument(argument);
  }
  return std::string(kJavaCommandPrefix) + command;
}

std::string composeLibraryPath(const std::string& libraryPath, const std::string& launcherFolder,
                               const std::string& runtimeHome) {
  std::string value = libraryPath;
  appendListSeparatorIfMissing(value);
  value += launcherFolder;
  value += kListSeparator;
  value += '.';
  value += kListSeparator;
  value += searchPathReference();
  // The search path joins the runtime's folder with a separator unless it ends in one (or
  // is empty, when the separator before it already stands).
  std::string searchPath = searchPathReference();
  platform::expandEnvironmentReferences(searchPath);
  if (!searchPath.empty() && searchPath.back() != kListSeparator) value += kListSeparator;
  value += runtimeHome + kPathSeparator + "lib";
  return value;
}

std::string applicationFolderOf(const std::string& launcherFolder) {
  if (launcherFolder.empty() || launcherFolder.back() != kPathSeparator) return launcherFolder;
  const std::string folder = launcherFolder.substr(0, launcherFolder.size() - 1);
  // A root folder ("/", "C:\") keeps its separator: without it, it would name no folder or
  // the drive's current one.
  const bool root = folder.empty() ||
                    (folder.back() == ':' && findCharacter(folder, kPathSeparator) == kNotFound);
  return root ? launcherFolder : folder;
}

void prepareJvmEnvironment(LauncherState& state) {
  const std::string home = runtimeHomeOf(state.jvmLibraryPath);
  std::string launcherFolder;
  // Before any reference of the INI file is expanded: class path entries and options can
  // then name the application's files from whatever folder the launcher was started in.
  if (getExecutableFolder(launcherFolder)) {
    platform::setEnvironmentVariable("ZEMRA_APP_DIR", applicationFolderOf(launcherFolder));
  }
  platform::setEnvironmentVariable("ZEMRA_JVM_PATH", state.jvmLibraryPath);
  platform::setEnvironmentVariable("ZEMRA_JVM_HOME", home);
  if (!state.libraryPath.empty()) {
    state.libraryPath = composeLibraryPath(state.libraryPath, launcherFolder, home);
    platform::expandEnvironmentReferences(state.libraryPath);
    state.jvmOptions.push_back("-Djava.library.path=" + state.libraryPath);
  }
  std::string searchPath = state.systemPath;
  appendListSeparatorIfMissing(searchPath);
  searchPath += searchPathReference() + kListSeparator + home + kPathSeparator + "bin";
  platform::expandEnvironmentReferences(searchPath);
  platform::setEnvironmentVariable(platform::kPathVariable, searchPath);
  trace("JVM environment: ZEMRA_APP_DIR=%s, ZEMRA_JVM_HOME=%s, %s=%s",
        applicationFolderOf(launcherFolder).c_str(), home.c_str(), platform::kPathVariable,
        searchPath.c_str());
}

bool assembleJvmOptions(LauncherState& state) {
  std::string ini;
  if (!getLauncherIniPath(ini)) return false;
  const std::string classPath = readIniString(ini, kSectionClassPath, "Class Path");
  if (classPath.empty()) {
    reportError(loadMessage(kMsgClassPathMissing));
    return false;
  }
  // The wildcards name folders only once the references are expanded.
  std::string expandedClassPath = classPath;
  platform::expandEnvironmentReferences(expandedClassPath);
  state.jvmOptions.push_back("-Djava.class.path=" + expandClassPath(expandedClassPath));
  std::vector<std::string> parameters;
  const auto readReferencedFile = [](std::string name, std::string& text) {
    platform::expandEnvironmentReferences(name);
    return readArgumentFile(name, text);
  };
  if (!splitVmParameters(readIniString(ini, kSectionRuntime, "Virtual Machine Parameters"),
                         platform::readMemoryStatus(), state.mainThreadStackSize,
                         readReferencedFile, parameters)) {
    // Said as the JVM's refusal of an option it does not know, which an unread file is.
    reportJvmNotCreated(JNI_ERR);
    return false;
  }
  joinTwoWordOptions(parameters);
  for (std::string& option : parameters) {
    platform::expandEnvironmentReferences(option);
    state.jvmOptions.push_back(std::move(option));
  }
  // The tools that list Java processes (jps, jconsole, jcmd) name each by this property, as
  // the runtime's own launcher sets it; the arguments are the application's and are not
  // expanded.
  if (!setsJavaCommand(state.jvmOptions)) {
    state.jvmOptions.push_back(javaCommandOption(state.mainClass, state.arguments));
  }
  state.outputFile = readIniString(ini, kSectionApplication, "Output File");
  state.errorFile = readIniString(ini, kSectionApplication, "Error File");
  return true;
}

}  // namespace zemra
