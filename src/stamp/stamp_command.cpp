/*
 * Turns the zemra-stamp command line into a StampRequest, stamps, and maps the outcome to an exit
 * code. ArgumentReader walks the arguments once through one shared index: an argument without a
 * leading "--" is a file, an option may take the next argument as its value, and each option is
 * accepted once. Parse failures print the problem and the usage and give kUsageError; a failed
 * stamp gives kNotStamped.
 */
#include "stamp/stamp_command.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

namespace zemra::stamp {

const char* const kUsage =
    "usage: zemra-stamp LAUNCHER.exe OUTPUT.exe [--icon FILE.ico] [--version A.B.C.D]\n"
    "                   [--product-name TEXT] [--company TEXT] [--description TEXT]\n"
    "                   [--copyright TEXT] [--utf8-code-page]\n";

namespace {

// The options that name a text of the version resource.
struct TextOption {
  std::string_view option;
  std::string_view key;
};
constexpr TextOption kTextOptions[] = {
    {"--product-name", "ProductName"},
    {"--company", "CompanyName"},
    {"--description", "FileDescription"},
    {"--copyright", "LegalCopyright"},
};

const TextOption* textOption(std::string_view argument) {
  for (const TextOption& option : kTextOptions) {
    if (option.option == argument) return &option;
  }
  return nullptr;
}

class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool read(StampRequest& request, std::string& problem) {
    std::vector<std::string> files;
    // index_ moves past the argument before readOption runs, so readOption finds the option's
    // value at index_. For "a.exe --icon x.ico b.exe", "--icon" leaves index_ at 2, readOption
    // takes "x.ico" and leaves it at 3.
    while (index_ < arguments_.size()) {
      const std::string& argument = arguments_[index_++];
      if (!argument.starts_with("--")) {
        files.push_back(argument);
      } else if (!readOption(argument, request, problem)) {
        return false;
      }
    }
    // Files may sit between options; the first file found is the launcher, the second the output.
    if (files.size() != 2) {
      problem = "give the launcher and the output, and nothing else without an option";
      return false;
    }
    request.launcher = files[0];
    request.output = files[1];
    return true;
  }

 private:
  bool readOption(const std::string& option, StampRequest& request, std::string& problem) {
    // The option is recorded before its value is checked, so flags such as --utf8-code-page are
    // refused twice as well.
    if (!seen_.insert(option).second) {
      problem = option + " is given twice";
      return false;
    }
    if (option == "--utf8-code-page") {
      request.utf8CodePage = true;
      return true;
    }
    const TextOption* text = textOption(option);
    if (text == nullptr && option != "--icon" && option != "--version") {
      problem = option + " is not an option of zemra-stamp";
      return false;
    }
    // This comes after the unknown-option check, so a trailing "--bogus" is reported as unknown
    // rather than as needing a value.
    if (index_ == arguments_.size()) {
      problem = option + " needs a value";
      return false;
    }
    const std::string& value = arguments_[index_++];
    if (text != nullptr) {
      request.texts.push_back({std::string(text->key), value});
    } else if (option == "--icon") {
      request.iconFile = value;
    } else if (!parseVersionNumbers(value, request.version)) {
      problem = "--version " + value + ": not four numbers from 0 to 65535 (A.B.C.D)";
      return false;
    }
    return true;
  }

  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
  std::set<std::string> seen_;
};

}  // namespace

bool parseStampArguments(const std::vector<std::string>& arguments, StampRequest& request,
                         std::string& problem) {
  // Resetting keeps nothing from a request passed in already filled.
  request = {};
  return ArgumentReader(arguments).read(request, problem);
}

int runStampCommand(const std::vector<std::string>& arguments) {
  // Help counts only as the sole argument; elsewhere "--help" reaches readOption and is refused as
  // unknown.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kStamped;
  }
  StampRequest request;
  std::string problem;
  if (!parseStampArguments(arguments, request, problem)) {
    std::fprintf(stderr, "zemra-stamp: %s\n%s", problem.c_str(), kUsage);
    return kUsageError;
  }
  if (!stampLauncher(request, problem)) {
    std::fprintf(stderr, "zemra-stamp: %s\n", problem.c_str());
    return kNotStamped;
  }
  return kStamped;
}

}  // namespace zemra::stamp
