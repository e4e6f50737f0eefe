// The message table and the one form of an error line.
#pragma once

#include <functional>
#include <string>

namespace zemra {

enum MessageId : unsigned {
  kMsgSystemException = 202,
  kMsgJniException = 203,
  kMsgJreNotFoundServer = 206,
  kMsgJreNotFound = 207,
  kMsgModulePathNotFound = 208,
  kMsgClassPathMissing = 209,
  kMsgMainClassMissing = 210,
  kMsgMainClassNotLoaded = 211,
  kMsgCreateJavaVmNotFound = 212,
  kMsgJavaVmNotCreated = 213,
  kMsgBrowseForJre = 214,
  kMsgMainClassNotFound = 215,
  kMsgMainMethodNotFound = 216,
  kMsgNewestVersion = 217,
  kMsgMaximumVersion = 218,
  kMsgMinimumVersion = 219,
  kMsgExactVersion = 220,
  kMsgVersionBetween = 221,
  kMsgJvmLibraryNotLoaded = 222,
  kMsgReasonUnknown = 225,
  kMsgReasonDetached = 226,
  kMsgReasonVersion = 227,
  kMsgReasonNoMemory = 228,
  kMsgReasonExists = 229,
  kMsgReasonInvalid = 230,
  kMsgIniFileNotFound = 240,
  kMsgSingleInstanceNotAvailable = 241,
  kMsgArgumentFileNotRead = 242,
  kMsgArgumentsTooLong = 243,
  kMsgPerUserFileNotUsed = 244,
  kMsgStartupCacheNotUsed = 245,
  kMsgIniFileNotRead = 246,
  kMsgMainJarNotRead = 247,
  kMsgMainJarWithoutMainClass = 248,
  kMsgNoSecondaryMain = 250,
};

// A text loader in the manner of the string-table call: copies at most size-1 characters
// and a NUL into the buffer and returns the number copied.
using StringLoader = std::function<int(char* buffer, int size)>;

// Loads a text whose length is not known: the buffer grows by 256 until the text fits with
// at least three characters to spare.
std::string loadWholeString(const StringLoader& load);

// The text of `id`; empty for an id outside the table.
std::string loadMessage(unsigned id);

// Writes "Error: <message> \n" to standard output in one call, where the launcher's kind writes
// it there, and shows the message in a window, captioned `caption`, where it has no console.
void reportError(const std::string& message, const std::string& caption = {});

// Writes one line to standard error in one call: what a person needs beside an error line
// whose text the table fixes.
void reportOnErrorStream(const std::string& line);

}  // namespace zemra
