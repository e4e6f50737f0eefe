#include "testjvm/testjvm_platform.h"

#include <windows.h>

namespace testjvm {
namespace {

std::wstring wide(const std::string& text, UINT codePage) {
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                      length);
  return result;
}

}  // namespace

std::string libraryFolder() {
  HMODULE self = nullptr;
  char path[MAX_PATH] = "";
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&libraryFolder), &self);
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  const std::string text(path, length);
  return text.substr(0, text.find_last_of("\\/") + 1);
}

long long currentThreadStackSize() {
  // The stack is one reservation: add up the regions that share its allocation base.
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(&region, &region, sizeof region) == 0) return 0;
  const void* base = region.AllocationBase;
  const char* address = static_cast<const char*>(base);
  long long size = 0;
  while (VirtualQuery(address, &region, sizeof region) != 0 && region.AllocationBase == base) {
    size += static_cast<long long>(region.RegionSize);
    address += region.RegionSize;
  }
  return size;
}

void exitProcess(int status) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

std::FILE* openForWriting(const std::string& name) {
  return _wfopen(wide(name, CP_UTF8).c_str(), L"wb");
}

std::string environmentVariable(const std::string& name) {
  // Straight from the process: the C runtime's copy does not see later changes.
  const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (size == 0) return "null";
  std::string value(size, '\0');
  value.resize(GetEnvironmentVariableA(name.c_str(), value.data(), size));
  return decodeDefaultCharset(value);
}

std::string decodeDefaultCharset(const std::string& bytes) {
  const std::wstring text = wide(bytes, CP_ACP);
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length,
                      nullptr, nullptr);
  return result;
}

}  // namespace testjvm
