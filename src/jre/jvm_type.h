#pragma once

namespace zemra {

// The "JVM Type" setting: which JVM library of a runtime is wanted.
enum class JvmType { Default = 0, Server = 1, FavorServer = 2 };

// The setting's word, for trace lines ("default" stands for any other text).
constexpr const char* jvmTypeName(JvmType type) {
  switch (type) {
    case JvmType::Server:
      return "server";
    case JvmType::FavorServer:
      return "favor_server";
    case JvmType::Default:
      break;
  }
  return "default";
}

}  // namespace zemra
