// The launcher as it would be without its manifest, for the tests that show what the manifest
// changes: a copy whose manifest resource the stamp tool's own image code takes out.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "stamp/pe_image.h"
#include "stamp/resource_tree.h"
#include "support/test_support.h"

namespace zemra::test {

// Writes `copy`: the launcher at `launcher` with every resource but its manifest. False, with
// what is wrong, when the launcher's resources cannot be read or written again.
inline bool copyWithoutManifest(const std::filesystem::path& launcher,
                                const std::filesystem::path& copy, std::string& problem) {
  const std::string file = readFile(launcher);
  stamp::ImageLayout layout;
  std::vector<stamp::Resource> resources;
  if (!stamp::readImageLayout(file, layout, problem) ||
      !stamp::readImageResources(file, layout, resources, problem)) {
    return false;
  }
  const auto manifests =
      std::remove_if(resources.begin(), resources.end(), [](const auto& resource) {
        return resource.type == stamp::ResourceId::of(stamp::kManifestType);
      });
  if (manifests == resources.end()) {
    problem = "the launcher has no manifest";
    return false;
  }
  resources.erase(manifests, resources.end());
  std::string image;
  if (!stamp::imageWithResources(file, layout, resources, image, problem)) return false;
  writeFile(copy, image);
  return true;
}

}  // namespace zemra::test
