#include "stamp/stamp.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text.h"
#include "stamp/pe_image.h"
#include "stamp/resource_tree.h"

namespace zemra::stamp {
namespace {

// The marker of resources/zemra.rc.
constexpr std::u16string_view kMarkerName = u"ZEMRA_LAUNCHER";
constexpr std::string_view kMarkerText = "Zemra launcher";
constexpr std::uint16_t kApplicationIcon = 1;
constexpr std::uint16_t kVersionName = 1;
constexpr std::uint16_t kManifestName = 1;  // the manifest of a process's executable
constexpr std::string_view kWindowsSettingsEnd = "</windowsSettings>";
// Larger than any launcher, even one with debugging information; a usual icon file is far
// smaller than its limit.
constexpr std::size_t kLauncherLimit = std::size_t{64} << 20;
constexpr std::size_t kIconFileLimit = std::size_t{16} << 20;

bool isResource(const Resource& resource, std::uint16_t type, std::uint16_t name) {
  return resource.type == ResourceId::of(type) && resource.name == ResourceId::of(name);
}

bool hasMarker(const std::vector<Resource>& resources) {
  const ResourceId name = ResourceId::of(std::u16string(kMarkerName));
  return std::any_of(resources.begin(), resources.end(), [&](const Resource& resource) {
    return resource.type == ResourceId::of(kRawDataType) && resource.name == name &&
           resource.data == kMarkerText;
  });
}

bool hasTwins(const std::vector<Resource>& resources) {
  std::set<std::tuple<ResourceId, ResourceId, std::uint16_t>> keys;
  for (const Resource& resource : resources) {
    if (!keys.emplace(resource.type, resource.name, resource.language).second) return true;
  }
  return false;
}

// The first resource of that type and name, whose language and code page its replacement
// takes over; null when there is none.
const Resource* findResource(const std::vector<Resource>& resources, std::uint16_t type,
                             std::uint16_t name) {
  const auto found = std::find_if(resources.begin(), resources.end(),
                                  [&](const Resource& r) { return isResource(r, type, name); });
  return found == resources.end() ? nullptr : &*found;
}

// The resource of that type and name, in every language, replaced by one with `data`.
void replaceResource(std::vector<Resource>& resources, const Resource& model, std::string data) {
  Resource replacement{model.type, model.name, model.language, model.codePage, std::move(data)};
  std::erase_if(resources, [&](const Resource& r) {
    return r.type == replacement.type && r.name == replacement.name;
  });
  resources.push_back(std::move(replacement));
}

// The icon images that icon groups other than the application's list.
std::set<std::uint16_t> iconsOfOtherGroups(const std::vector<Resource>& resources) {
  std::set<std::uint16_t> listed;
  for (const Resource& resource : resources) {
    std::vector<std::uint16_t> ids;
    if (resource.type == ResourceId::of(kIconGroupType) &&
        resource.name != ResourceId::of(kApplicationIcon) && iconIdsOfGroup(resource.data, ids)) {
      listed.insert(ids.begin(), ids.end());
    }
  }
  return listed;
}

// Icon group 1 and the images that it alone lists give way to the images of `icon`, which take
// the lowest numbers no other icon image has: stamping a stamped launcher numbers them alike.
bool replaceApplicationIcon(std::vector<Resource>& resources, const Resource& group,
                            const std::vector<IconImage>& icon, std::string& problem) {
  std::vector<std::uint16_t> replaced;
  if (!iconIdsOfGroup(group.data, replaced)) {
    problem = "its icon group 1 is not an icon group";
    return false;
  }
  const std::set<std::uint16_t> kept = iconsOfOtherGroups(resources);
  std::erase_if(resources, [&](const Resource& r) {
    return r.type == ResourceId::of(kIconType) && !r.name.isText &&
           std::find(replaced.begin(), replaced.end(), r.name.number) != replaced.end() &&
           !kept.contains(r.name.number);
  });
  // Numbers that another group lists are taken even without their image.
  std::set<std::uint16_t> taken = kept;
  for (const Resource& r : resources) {
    if (r.type == ResourceId::of(kIconType) && !r.name.isText) taken.insert(r.name.number);
  }
  std::vector<std::uint16_t> ids;
  for (std::uint32_t id = 1; ids.size() < icon.size() && id <= 0xFFFF; ++id) {
    if (!taken.contains(static_cast<std::uint16_t>(id)))
      ids.push_back(static_cast<std::uint16_t>(id));
  }
  if (ids.size() < icon.size()) {
    problem = "it has no icon numbers left for " + std::to_string(icon.size()) + " images";
    return false;
  }
  for (std::size_t index = 0; index < icon.size(); ++index) {
    resources.push_back({ResourceId::of(kIconType), ResourceId::of(ids[index]), group.language,
                         group.codePage, icon[index].data});
  }
  replaceResource(resources, group, iconGroupResource(icon, ids));
  return true;
}

// The launcher's manifest with the UTF-8 code page element, on a line of its own before the
// end of windowsSettings, or without it.
bool withCodePage(std::string manifest, bool utf8CodePage, std::string& result,
                  std::string& problem) {
  const std::string line = "      " + std::string(kUtf8CodePageElement) + "\n";
  const std::size_t present = manifest.find(line);
  if (!utf8CodePage && present != std::string::npos) manifest.erase(present, line.size());
  if (utf8CodePage && manifest.find(kUtf8CodePageElement) == std::string::npos) {
    const std::size_t end = manifest.find(kWindowsSettingsEnd);
    if (end == std::string::npos) {
      problem = "its manifest has no windowsSettings element to hold the code page";
      return false;
    }
    const std::size_t lineStart = manifest.rfind('\n', end);
    manifest.insert(lineStart == std::string::npos ? 0 : lineStart + 1, line);
  }
  result = std::move(manifest);
  return true;
}

std::string fileNameOfPath(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  return std::string(name.substr(name.find_last_of('/') + 1));
}

bool isUtf8(const std::string& text) { return utf8FromUtf16(utf16FromUtf8(text)) == text; }

// The file's bytes, refused when it is larger than `limit`.
bool readBoundedFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& problem) {
  platform::SystemError error;
  if (platform::readWholeFile(platform::nativeTextOfArgument(path), limit, bytes, error)) {
    return true;
  }
  if (platform::isFileTooLarge(error)) {
    problem = path + ": larger than " + std::to_string(limit >> 20) + " MiB";
  } else {
    problem = path + ": cannot be read: " + error.text;
  }
  return false;
}

}  // namespace

std::vector<VersionString> versionStrings(const VersionNumbers& version,
                                          std::vector<VersionString> texts,
                                          std::string_view fileName) {
  texts.push_back({"FileVersion", versionText(version)});
  texts.push_back({"ProductVersion", versionText(version)});
  texts.push_back({"OriginalFilename", std::string(fileName)});
  texts.push_back({"InternalName", std::string(withoutExtension(fileName))});
  std::sort(texts.begin(), texts.end(),
            [](const VersionString& a, const VersionString& b) { return a.key < b.key; });
  return texts;
}

bool stampedImage(std::string_view launcher, const Stamp& stamp, std::string& image,
                  std::string& problem) {
  ImageLayout layout;
  std::vector<Resource> resources;
  if (!readImageLayout(launcher, layout, problem)) return false;
  if (layout.certificateSize != 0) {
    problem = "it is signed: stamp the unsigned launcher, then sign the stamped copy";
    return false;
  }
  if (layout.resourceAddress != 0 && !readImageResources(launcher, layout, resources, problem)) {
    return false;
  }
  if (!hasMarker(resources)) {
    problem = "it is not a Zemra launcher (it lacks the launcher's marker resource)";
    return false;
  }
  if (hasTwins(resources)) {
    problem = "two of its resources have the same type, name and language";
    return false;
  }
  const Resource* group = findResource(resources, kIconGroupType, kApplicationIcon);
  const Resource* version = findResource(resources, kVersionType, kVersionName);
  const Resource* manifest = findResource(resources, kManifestType, kManifestName);
  if (group == nullptr || version == nullptr || manifest == nullptr) {
    problem = "it lacks the launcher's icon, version or manifest";
    return false;
  }
  // Copies: the list changes below.
  const Resource groupModel = *group;
  const Resource versionModel = *version;
  const Resource manifestModel = *manifest;
  std::string stampedManifest;
  if ((stamp.icon && !replaceApplicationIcon(resources, groupModel, *stamp.icon, problem)) ||
      !withCodePage(manifestModel.data, stamp.utf8CodePage, stampedManifest, problem)) {
    return false;
  }
  replaceResource(resources, versionModel, stamp.versionResource);
  replaceResource(resources, manifestModel, std::move(stampedManifest));
  return imageWithResources(launcher, layout, resources, image, problem);
}

bool stampLauncher(const StampRequest& request, std::string& problem) {
  Stamp stamp;
  stamp.utf8CodePage = request.utf8CodePage;
  for (const VersionString& text : request.texts) {
    if (!isUtf8(text.value)) {
      problem = "the " + text.key + " text is not UTF-8";
      return false;
    }
  }
  if (!versionResource(
          request.version,
          versionStrings(request.version, request.texts, fileNameOfPath(request.output)),
          stamp.versionResource, problem)) {
    return false;
  }
  const std::string launcherPath = platform::nativeTextOfArgument(request.launcher);
  const std::string outputPath = platform::nativeTextOfArgument(request.output);
  if (platform::sameFile(launcherPath, outputPath)) {
    problem = request.output + ": is the launcher itself: write the copy to another file";
    return false;
  }
  std::string launcher;
  if (!readBoundedFile(request.launcher, kLauncherLimit, launcher, problem)) return false;
  if (request.iconFile) {
    std::string iconBytes;
    if (!readBoundedFile(*request.iconFile, kIconFileLimit, iconBytes, problem)) return false;
    stamp.icon.emplace();
    if (!readIconFile(iconBytes, *stamp.icon, problem)) {
      problem = *request.iconFile + ": not an icon file: " + problem;
      return false;
    }
  }
  std::string image;
  if (!stampedImage(launcher, stamp, image, problem)) {
    problem = request.launcher + ": " + problem;
    return false;
  }
  platform::SystemError error;
  if (!platform::replaceFileContent(outputPath, image, error)) {
    problem = request.output + ": cannot be written: " + error.text;
    return false;
  }
  return true;
}

}  // namespace zemra::stamp
