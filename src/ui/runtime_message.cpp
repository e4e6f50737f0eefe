/*
 * Builds the text shown when no Java runtime is found. It takes the server-only or the general
 * message from the message table and fills it with a phrase for the accepted versions, chosen by
 * which bounds are empty.
 */
#include "ui/runtime_message.h"

#include "platform/text.h"
#include "ui/messages.h"

namespace zemra {
namespace {

// An empty string marks an open bound. For example, minimum "1.5" with an empty maximum takes the
// minimum-version phrase, and both bounds empty take the newest-version phrase.
std::string describeVersionRequirement(const VersionBoundsText& bounds) {
  const bool lowerOpen = bounds.minimum.empty();
  const bool upperOpen = bounds.maximum.empty();
  if (lowerOpen && upperOpen) return loadMessage(kMsgNewestVersion);
  if (lowerOpen) {
    return formatMessage(loadMessage(kMsgMaximumVersion).c_str(), bounds.maximum.c_str());
  }
  if (upperOpen) {
    return formatMessage(loadMessage(kMsgMinimumVersion).c_str(), bounds.minimum.c_str());
  }
  // `exact` is read only when both bounds are set; with either bound open the flag changes
  // nothing.
  if (bounds.exact) {
    return formatMessage(loadMessage(kMsgExactVersion).c_str(), bounds.minimum.c_str());
  }
  return formatMessage(loadMessage(kMsgVersionBetween).c_str(), bounds.minimum.c_str(),
                       bounds.maximum.c_str());
}

}  // namespace

std::string composeRuntimeNotFoundMessage(bool serverJvmOnly, const VersionBoundsText& bounds) {
  const MessageId id = serverJvmOnly ? kMsgJreNotFoundServer : kMsgJreNotFound;
  return formatMessage(loadMessage(id).c_str(), describeVersionRequirement(bounds).c_str());
}

}  // namespace zemra
