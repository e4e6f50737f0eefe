/*
 * Shared test helpers: temporary folders removed with their contents, whole-file reading and
 * writing, splitting text into lines, environment changes that restore the earlier value at the
 * end of a scope, and test names made of letters, digits and underscores.
 */
#include "support/test_support.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/environment.h"
#include "support/platform_support.h"

namespace zemra::test {
namespace fs = std::filesystem;

TempFolder::TempFolder() : TempFolder(fs::temp_directory_path()) {}

TempFolder::TempFolder(const fs::path& base) {
  // Shared by every folder of the process, so two TempFolders, even on different threads, try
  // different names; the process id keeps test programs that run side by side apart.
  static std::atomic<int> counter{0};
  for (int attempt = 0;; ++attempt) {
    fs::path candidate =
        base / ("zemra-test-" + std::to_string(processId()) + "-" + std::to_string(counter++));
    // create_directory returns false when the name already exists, so a leftover folder moves on
    // to the next number, until attempt passes 1000.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
    if (attempt > 1000) throw std::runtime_error("no temporary folder");
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  fs::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& relative) const {
  return (path_ / fs::path(relative)).make_preferred().string();
}

void writeFile(const fs::path& path, const std::string& content) {
  // Missing parent folders are made first; binary mode writes the line ends as given.
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  std::string previous;
  // An unset variable leaves previous_ empty, so the destructor removes it again rather than
  // setting it to an empty text.
  if (platform::readEnvironmentVariable(name_, previous)) previous_ = previous;
  setEnvironment(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { setEnvironment(name_, previous_); }

std::string testNameOf(std::string description) {
  for (char& c : description) {
    // Cast to unsigned char because isalnum is undefined for negative values; "a b-1" gives
    // "a_b_1".
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return description;
}

}  // namespace zemra::test
