#include "stamp/resource_tree.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "platform/little_endian.h"

namespace zemra::stamp {

std::strong_ordering ResourceId::operator<=>(const ResourceId& other) const {
  if (isText != other.isText)
    return isText ? std::strong_ordering::less : std::strong_ordering::greater;
  if (!isText) return number <=> other.number;
  return std::lexicographical_compare_three_way(text.begin(), text.end(), other.text.begin(),
                                                other.text.end());
}

namespace {

// A directory table: 16 bytes of header (characteristics, time stamp, version, the counts of
// named and numbered entries), then 8 bytes per entry (name or number, then where it leads).
constexpr std::size_t kTableHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr int kLevels = 3;  // type, name, language

class TreeReader {
 public:
  TreeReader(const ResourceSection& where, std::vector<Resource>& resources)
      : section_(where.section),
        address_(where.sectionAddress),
        tree_(where.section.substr(std::min<std::size_t>(where.treeOffset, where.section.size()))),
        resources_(resources),
        // An honest tree's entries each take 8 bytes of it and are met once: a tree whose
        // tables are shared, to be read over and over, ends here.
        entriesLeft_(tree_.size() / kEntrySize) {}

  bool read(std::string& problem) { return readTable(0, 0, {}, problem); }

 private:
  // The table at `offset` of level `level`; `path` holds the ids of the levels above.
  bool readTable(std::size_t offset, int level, std::vector<ResourceId> path,
                 std::string& problem) {
    std::uint16_t named = 0;
    std::uint16_t numbered = 0;
    if (!readU16(tree_, offset + 12, named) || !readU16(tree_, offset + 14, numbered)) {
      problem = "a resource table lies outside the resource section";
      return false;
    }
    for (std::size_t index = 0; index < std::size_t{named} + numbered; ++index) {
      const std::size_t entry = offset + kTableHeaderSize + index * kEntrySize;
      if (entriesLeft_ == 0) {
        problem = "the resource tree holds more than its section";
        return false;
      }
      --entriesLeft_;
      std::uint32_t nameField = 0;
      std::uint32_t target = 0;
      ResourceId id;
      if (!readU32(tree_, entry, nameField) || !readU32(tree_, entry + 4, target) ||
          !readId(nameField, id)) {
        problem = "a resource entry lies outside the resource section";
        return false;
      }
      path.push_back(std::move(id));
      const bool isTable = (target & kHighBit) != 0;
      if (isTable != (level + 1 < kLevels)) {
        problem = "the resource tree is not three levels deep";
        return false;
      }
      const bool done = isTable ? readTable(target & ~kHighBit, level + 1, path, problem)
                                : readLeaf(target, path, problem);
      if (!done) return false;
      path.pop_back();
    }
    return true;
  }

  bool readId(std::uint32_t field, ResourceId& id) const {
    if ((field & kHighBit) == 0) {
      id = ResourceId::of(static_cast<std::uint16_t>(field & 0xFFFF));
      return true;
    }
    const std::size_t offset = field & ~kHighBit;
    std::uint16_t length = 0;
    if (!readU16(tree_, offset, length) || !holds(tree_, offset + 2, std::size_t{length} * 2)) {
      return false;
    }
    std::u16string text;
    for (std::size_t unit = 0; unit < length; ++unit) {
      std::uint16_t value = 0;
      readU16(tree_, offset + 2 + unit * 2, value);
      text.push_back(static_cast<char16_t>(value));
    }
    id = ResourceId::of(std::move(text));
    return true;
  }

  bool readLeaf(std::uint32_t offset, const std::vector<ResourceId>& path, std::string& problem) {
    Resource resource{path[0], path[1], 0, 0, {}};
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    if (path[2].isText || !readU32(tree_, offset, address) || !readU32(tree_, offset + 4, size) ||
        !readU32(tree_, offset + 8, resource.codePage)) {
      problem = "a resource's entry is not understood";
      return false;
    }
    resource.language = path[2].number;
    // The data lies in the section, as every resource compiler puts it.
    const std::size_t start = std::size_t{address} - address_;
    if (address < address_ || !holds(section_, start, size)) {
      problem = "a resource's data lies outside the resource section";
      return false;
    }
    dataSize_ += size;
    if (dataSize_ > section_.size()) {
      problem = "the resource tree holds more than its section";
      return false;
    }
    resource.data = section_.substr(start, size);
    resources_.push_back(std::move(resource));
    return true;
  }

  std::string_view section_;
  std::uint32_t address_;
  std::string_view tree_;
  std::vector<Resource>& resources_;
  std::size_t entriesLeft_;
  std::size_t dataSize_ = 0;
};

void appendTableHeader(std::string& bytes, std::size_t named, std::size_t numbered) {
  appendU32(bytes, 0);  // characteristics
  appendU32(bytes, 0);  // no time stamp: the same inputs give the same bytes
  appendU32(bytes, 0);  // version
  appendU16(bytes, static_cast<std::uint16_t>(named));
  appendU16(bytes, static_cast<std::uint16_t>(numbered));
}

std::size_t tableSize(std::size_t entries) { return kTableHeaderSize + entries * kEntrySize; }

// The sorted resources as the tree's levels: the indexes of the resources of each name.
struct NameNode {
  const ResourceId* name;
  std::vector<std::size_t> resources;
};
struct TypeNode {
  const ResourceId* type;
  std::vector<NameNode> names;
};

std::vector<TypeNode> treeOf(const std::vector<Resource>& resources) {
  std::vector<TypeNode> types;
  for (std::size_t index = 0; index < resources.size(); ++index) {
    const Resource& resource = resources[index];
    if (types.empty() || *types.back().type != resource.type) types.push_back({&resource.type, {}});
    std::vector<NameNode>& names = types.back().names;
    if (names.empty() || *names.back().name != resource.name) names.push_back({&resource.name, {}});
    names.back().resources.push_back(index);
  }
  return types;
}

// Writes a resource section breadth first: the root table, the tables of names of every type,
// the tables of languages of every name, the data entries; then the texts of the ids, then
// the data, each on an 8-byte boundary.
class TreeWriter {
 public:
  TreeWriter(const std::vector<Resource>& resources, std::uint32_t sectionAddress)
      : resources_(resources), types_(treeOf(resources)), sectionAddress_(sectionAddress) {}

  std::string write() {
    placeParts();
    std::string bytes;
    std::vector<std::uint32_t> targets;
    for (const TypeNode& type : types_) targets.push_back(kHighBit | nextTable(type.names.size()));
    appendTable(
        bytes, types_, [](const TypeNode& node) { return node.type; }, targets);
    for (const TypeNode& type : types_) {
      targets.clear();
      for (const NameNode& name : type.names) {
        targets.push_back(kHighBit | nextTable(name.resources.size()));
      }
      appendTable(
          bytes, type.names, [](const NameNode& node) { return node.name; }, targets);
    }
    for (const TypeNode& type : types_) {
      for (const NameNode& name : type.names) {
        appendTableHeader(bytes, 0, name.resources.size());
        for (const std::size_t index : name.resources) {
          appendU32(bytes, resources_[index].language);
          appendU32(bytes, dataEntriesAt_ + static_cast<std::uint32_t>(index * kDataEntrySize));
        }
      }
    }
    std::string data;
    for (const Resource& resource : resources_) {
      padTo(data, 8);
      appendU32(bytes, sectionAddress_ + dataAt_ + static_cast<std::uint32_t>(data.size()));
      appendU32(bytes, static_cast<std::uint32_t>(resource.data.size()));
      appendU32(bytes, resource.codePage);
      appendU32(bytes, 0);
      data += resource.data;
    }
    bytes += texts_;
    padTo(bytes, 8);
    return bytes + data;
  }

 private:
  // Where the tables of names and languages, the data entries, the texts and the data start.
  void placeParts() {
    std::size_t at = tableSize(types_.size());
    for (const TypeNode& type : types_) at += tableSize(type.names.size());
    for (const TypeNode& type : types_) {
      for (const NameNode& name : type.names) at += tableSize(name.resources.size());
    }
    dataEntriesAt_ = static_cast<std::uint32_t>(at);
    const std::size_t textsAt = at + resources_.size() * kDataEntrySize;
    for (const TypeNode& type : types_) {
      addText(*type.type, textsAt);
      for (const NameNode& name : type.names) addText(*name.name, textsAt);
    }
    dataAt_ = static_cast<std::uint32_t>(alignedUp(textsAt + texts_.size(), 8));
    nextTable_ = static_cast<std::uint32_t>(tableSize(types_.size()));
  }

  // Each text once: its length, then its UTF-16 units.
  void addText(const ResourceId& id, std::size_t textsAt) {
    if (!id.isText || textOffsets_.contains(id.text)) return;
    textOffsets_[id.text] = static_cast<std::uint32_t>(textsAt + texts_.size());
    appendU16(texts_, static_cast<std::uint16_t>(id.text.size()));
    for (const char16_t unit : id.text) appendU16(texts_, static_cast<std::uint16_t>(unit));
  }

  // The offset of the next table of names or languages, which are written in this order.
  std::uint32_t nextTable(std::size_t entries) {
    const std::uint32_t at = nextTable_;
    nextTable_ += static_cast<std::uint32_t>(tableSize(entries));
    return at;
  }

  // One table: a header, then per node its id and where it leads; the texts come first.
  template <typename Node, typename IdOf>
  void appendTable(std::string& bytes, const std::vector<Node>& nodes, IdOf idOf,
                   const std::vector<std::uint32_t>& targets) {
    std::size_t named = 0;
    for (const Node& node : nodes) named += idOf(node)->isText ? 1U : 0U;
    appendTableHeader(bytes, named, nodes.size() - named);
    for (std::size_t index = 0; index < nodes.size(); ++index) {
      const ResourceId& id = *idOf(nodes[index]);
      appendU32(bytes, id.isText ? kHighBit | textOffsets_.at(id.text) : id.number);
      appendU32(bytes, targets[index]);
    }
  }

  const std::vector<Resource>& resources_;
  std::vector<TypeNode> types_;
  std::uint32_t sectionAddress_;
  std::uint32_t dataEntriesAt_ = 0;
  std::uint32_t dataAt_ = 0;
  std::uint32_t nextTable_ = 0;
  std::string texts_;
  std::map<std::u16string, std::uint32_t> textOffsets_;
};

}  // namespace

bool readResources(const ResourceSection& where, std::vector<Resource>& resources,
                   std::string& problem) {
  resources.clear();
  return TreeReader(where, resources).read(problem);
}

std::string resourceSectionBytes(std::vector<Resource> resources, std::uint32_t sectionAddress) {
  std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
    return std::tie(a.type, a.name, a.language) < std::tie(b.type, b.name, b.language);
  });
  return TreeWriter(resources, sectionAddress).write();
}

}  // namespace zemra::stamp
