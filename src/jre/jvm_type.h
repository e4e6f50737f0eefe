#pragma once

namespace zemra {

// The "JVM Type" setting: which JVM library of a runtime is wanted.
enum class JvmType { Default = 0, Server = 1, FavorServer = 2 };

}  // namespace zemra
