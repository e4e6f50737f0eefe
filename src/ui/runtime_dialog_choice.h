// The runtime-not-found dialog's logic, apart from any window or terminal: what a picked
// folder means.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace zemra {

// The JVM library that a runtime folder (ending in the path separator) holds for the
// configured type; empty when it holds none.
using JvmLibraryProbe = std::function<std::string(const std::string& folder)>;

// The folders the user picks in one showing of the dialog; each pick replaces the last.
class RuntimeFolderChoice {
 public:
  explicit RuntimeFolderChoice(JvmLibraryProbe probe) : probe_(std::move(probe)) {}

  // Takes a picked folder and looks for the JVM library in it. True when one is there: only
  // then may the user confirm, so a pick without a library takes back what an earlier good
  // pick allowed.
  bool pick(const std::string& folder);

  bool canConfirm() const { return !jvmLibrary_.empty(); }
  // The last folder picked, ending in the path separator; empty before any pick.
  const std::string& jreFolder() const { return jreFolder_; }
  // The JVM library in that folder; empty when it holds none.
  const std::string& jvmLibrary() const { return jvmLibrary_; }

 private:
  JvmLibraryProbe probe_;
  std::string jreFolder_;
  std::string jvmLibrary_;
};

}  // namespace zemra
