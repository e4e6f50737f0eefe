/*
 * Converts between the ANSI code page and UTF-16 with two calls each: the first measures the
 * result, the second fills it.
 */
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace zemra::platform {

std::wstring wideFromAnsi(std::string_view text) {
  const int size = static_cast<int>(text.size());
  // Passing the length, not -1, converts exactly the view's characters and adds no terminator to
  // the result.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  // Zero stands both for an empty text and for a failed conversion; either gives an empty result.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string ansiFromWide(std::wstring_view text) {
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string ansi(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, ansi.data(), length, nullptr, nullptr);
  return ansi;
}

bool exactAnsiFromWide(std::wstring_view text, std::string& ansi) {
  ansi = ansiFromWide(text);
  // The way back gives every character again only when none was replaced.
  return wideFromAnsi(ansi) == text;
}

}  // namespace zemra::platform
