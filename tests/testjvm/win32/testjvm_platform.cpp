/*
 * Carries out the test JVM library's operating-system needs with Win32 calls. Text crosses the
 * boundary through two helpers: wide turns bytes of a code page into UTF-16, and utf8Of turns
 * UTF-16 into UTF-8, so decoding always goes bytes, then UTF-16, then UTF-8. The table of named
 * code pages is shared: platformNativeEncoding reads it from code page to name and codePageNamed
 * from name to code page, so a name the first gives for a valid code page is one decodeCharset
 * accepts.
 */
#include "testjvm/testjvm_platform.h"

#include <windows.h>
#include <shobjidl.h>

namespace testjvm {
namespace {

std::wstring wide(const std::string& text, UINT codePage) {
  // The first call, with no buffer, gives the UTF-16 length; the second fills a string of exactly
  // that size, and a call that fails gives length 0 and so an empty result.
  const int length =
      MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                      length);
  return result;
}

std::string utf8Of(const std::wstring& text) {
  // Same two-call sizing as wide, here into UTF-8.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length,
                      nullptr, nullptr);
  return result;
}

// The names a Windows runtime gives the code pages that have no "Cp<number>" name.
struct NamedCodePage {
  const char* name;
  UINT codePage;
};
const NamedCodePage kNamedCodePages[] = {{"MS932", 932}, {"GBK", 936},       {"MS949", 949},
                                         {"MS950", 950}, {"UTF-8", CP_UTF8}, {"ISO-8859-1", 28591}};

// The code page of a charset name: one of the table, or "Cp<number>"; 0 when unknown.
UINT codePageNamed(const std::string& name) {
  for (const NamedCodePage& named : kNamedCodePages) {
    if (lstrcmpiA(name.c_str(), named.name) == 0) return named.codePage;
  }
  // Only the prefixes "Cp" and "CP" are read as a number, with at least one character after them:
  // "Cp1252" gives 1252, while "Cp", "cp1252" and "Cp12a" give 0.
  if (name.size() < 3 || (name.compare(0, 2, "Cp") != 0 && name.compare(0, 2, "CP") != 0)) {
    return 0;
  }
  UINT number = 0;
  for (std::size_t i = 2; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    number = number * 10 + static_cast<UINT>(name[i] - '0');
  }
  // Digits alone are not enough: a number with no code page behind it gives 0, the same as an
  // unknown name.
  return IsValidCodePage(number) ? number : 0;
}

}  // namespace

std::string libraryFolder() {
  HMODULE self = nullptr;
  char path[MAX_PATH] = "";
  // Asking by the address of this function finds the module holding this code, the library rather
  // than the program that loaded it; the unchanged reference count means nothing must be released.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&libraryFolder), &self);
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  const std::string text(path, length);
  // "C:\a\b.dll" gives "C:\a\"; with no separator, npos + 1 wraps to 0 and the result is empty.
  return text.substr(0, text.find_last_of("\\/") + 1);
}

long long currentThreadStackSize() {
  // The stack is one reservation: add up the regions that share its allocation base.
  MEMORY_BASIC_INFORMATION region{};
  // The query is made on a local variable's own address, which lies in the calling thread's stack.
  if (VirtualQuery(&region, &region, sizeof region) == 0) return 0;
  const void* base = region.AllocationBase;
  const char* address = static_cast<const char*>(base);
  long long size = 0;
  // The walk stops at the first region of another allocation or a failed query, so committed,
  // guard and reserved parts are all counted.
  while (VirtualQuery(address, &region, sizeof region) != 0 && region.AllocationBase == base) {
    size += static_cast<long long>(region.RegionSize);
    address += region.RegionSize;
  }
  return size;
}

void exitProcess(int status) {
  // Flushing every open C stream first gets buffered output into its files before the process
  // ends; a status of -1 reaches the system as 0xFFFFFFFF.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

std::FILE* openForWriting(const std::string& name) {
  // The wide-character open takes names outside the ANSI code page; "wb" creates or truncates,
  // with no newline translation.
  return _wfopen(wide(name, CP_UTF8).c_str(), L"wb");
}

std::string environmentVariable(const std::string& name) {
  // Straight from the process: the C runtime's copy does not see later changes.
  const DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  // Size 0 means unset; a set variable's size counts the terminating null, so even an empty value
  // gives 1.
  if (size == 0) return "null";
  std::string value(size, '\0');
  // The second call returns the length without the null, and resizing to it drops that byte; the
  // bytes are in the ANSI code page, hence the decoding.
  value.resize(GetEnvironmentVariableA(name.c_str(), value.data(), size));
  return decodeDefaultCharset(value);
}

std::string taskbarApplicationName() {
  PWSTR id = nullptr;
  const HRESULT result = GetCurrentProcessExplicitAppUserModelID(&id);
  // Wine keeps no such name: it implements neither the call that sets it nor this one.
  if (result == E_NOTIMPL) return "unknown";
  if (FAILED(result)) return "none";
  // The call allocated the string, so it is copied to UTF-8 before CoTaskMemFree releases it.
  const std::string name = utf8Of(id);
  CoTaskMemFree(id);
  return name;
}

std::string decodeDefaultCharset(const std::string& bytes) { return utf8Of(wide(bytes, CP_ACP)); }

std::string utf8OfUtf16(const std::u16string& units) {
  // wchar_t is 16 bits on Windows, so each code unit is copied unchanged and utf8Of does the
  // conversion.
  return utf8Of(std::wstring(units.begin(), units.end()));
}

std::string platformNativeEncoding() {
  const UINT codePage = GetACP();
  for (const NamedCodePage& named : kNamedCodePages) {
    // 932 gives "MS932" and 65001 "UTF-8"; 1252, not in the table, falls through to "Cp1252".
    if (named.codePage == codePage) return named.name;
  }
  return "Cp" + std::to_string(codePage);
}

bool decodeCharset(const std::string& bytes, const std::string& name, std::string& utf8) {
  const UINT codePage = codePageNamed(name);
  // An unknown name returns false with utf8 left as it was.
  if (codePage == 0) return false;
  utf8 = utf8Of(wide(bytes, codePage));
  return true;
}

}  // namespace testjvm
