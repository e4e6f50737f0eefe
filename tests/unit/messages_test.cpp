/*
 * Checks the message table against the list in resources/messages.inc, and checks how messages are
 * loaded, composed and written. The list is expanded once into kListedMessages, so the table can
 * be compared with it in both directions. loadWholeString is driven by a fake loader that records
 * each buffer size it is given. errorLineOf captures standard output around reportError, so a
 * composed message is compared as the whole printed line. Failures are checked for which stream
 * gets the main line and which gets the note.
 */
#include "ui/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/text.h"
#include "support/captured_output.h"
#include "support/test_support.h"
#include "ui/failure.h"

namespace zemra {
namespace {

// One entry of the list: the id next to its text as written in the list.
struct ListedMessage {
  MessageId id;
  const char* text;
};

// The list that the string table and MessageId are made from, walked as it stands (UTF-8
// here; the launcher delivers the ANSI code page on Windows).
constexpr ListedMessage kListedMessages[] = {
#define MESSAGE(name, number, text) {name, text},
#include "resources/messages.inc"
#undef MESSAGE
};

// Each entry is checked three ways: its number appears once, its text is not empty, and
// loadMessage returns it as test::narrow gives it.
TEST(MessageTable, HoldsEveryListedTextByteForByteUnderItsOwnNumberOnce) {
  std::set<unsigned> numbers;
  for (const ListedMessage& message : kListedMessages) {
    // insert(...).second is false when the number is already in the set, which marks a duplicate.
    EXPECT_TRUE(numbers.insert(message.id).second) << message.id << " is listed twice";
    EXPECT_NE(std::string(message.text), "") << message.id;
    EXPECT_EQ(loadMessage(message.id), test::narrow(message.text)) << message.id;
  }
}

// The table holds nothing but the list: every number of the string table's range that the
// list does not name (201 and 231, the dialogs'; 204, 205, 223 and 224, which no operation
// shows) loads an empty text.
TEST(MessageTable, HoldsNoTextThatTheListLacks) {
  std::set<unsigned> listed;
  for (const ListedMessage& message : kListedMessages) listed.insert(message.id);
  // Every number from 0 to 0xFFFF that the list does not name must load an empty text.
  for (unsigned number = 0; number <= 0xFFFF; ++number) {
    if (listed.count(number) == 0) {
      EXPECT_EQ(loadMessage(number), "") << number;
    }
  }
}

// The fake loader acts like a truncating string load: it copies at most size-1 characters,
// terminates them, and returns the count copied.
TEST(MessageLoading, GrowsTheBufferUntilTheTextFitsWithThreeToSpare) {
  // 253 and 254 sit on either side of the three-spare rule at the first size, 256: 256-253=3 is
  // enough, 256-254=2 is not. 509 and 510 make a second such pair.
  for (std::size_t length : {0u, 1u, 253u, 254u, 255u, 509u, 510u, 1000u}) {
    const std::string text(length, 'm');
    std::vector<int> sizes;
    const std::string loaded = loadWholeString([&](char* buffer, int size) {
      sizes.push_back(size);
      const int count = std::min(static_cast<int>(length), size - 1);
      std::copy_n(text.data(), count, buffer);
      buffer[count] = '\0';
      return count;
    });
    EXPECT_EQ(loaded, text) << length;
    EXPECT_EQ(sizes.front(), 256);
    // Only the last call is checked: its size minus the characters it could hold (at most size-1)
    // must be above 2. For length 253 that is 256-253=3.
    EXPECT_GT(sizes.back() - static_cast<int>(std::min(length, std::size_t(sizes.back() - 1))), 2);
  }
}

// Returns exactly what reportError wrote to standard output for the message.
std::string errorLineOf(const std::string& message) {
  test::CapturedOutput output(test::CapturedOutput::kStandardOutput);
  reportError(message);
  return output.text();
}

TEST(ErrorLines, HaveTheOneFixedForm) {
  struct Case {
    Message message;
    std::string line;
  };
  // 231 is a number that the list does not name, so only the prefix and the trailing blank remain.
  // The number argument shows up as the error number inside the text.
  const Case cases[] = {
      {{kMsgMainClassMissing, {}}, "Error: Main class in der INI-Datei nicht spezifiziert. \n"},
      {{MessageId{231}, {}}, "Error:  \n"},
      {{kMsgSystemException, {loadMessage(kMsgModulePathNotFound)}, 5},
       "Error: Windows exception: konnte den Modulpfad nicht finden (Fehlernummer = 5).\n \n"},
      {{kMsgJniException, {loadMessage(kMsgJavaVmNotCreated), ""}},
       "Error: JNI exception: konnte die Java VM nicht erzeugen\nReason: .\n \n"},
      {{kMsgJvmLibraryNotLoaded, {"C:\\jre\\jvm.dll"}, 126},
       "Error: Konnte Java VM Bibliothek: C:\\jre\\jvm.dll (Fehlernummer= 126) ncht laden.\n \n"},
      // Texts that hold a "%" are taken as they are, not read as places.
      {{kMsgMainClassNotFound, {"100%d"}},
       "Error: Konnte die Hauptklasse 100%d nicht finden.\n \n"},
  };
  // Arguments are filled in by composeMessage before reportError prints the line.
  for (const Case& c : cases) EXPECT_EQ(errorLineOf(composeMessage(c.message)), c.line);
}

TEST(Failures, WriteTheErrorLineAndTheLineBesideIt) {
  // The note is set after failureOf, so the failure carries two messages.
  Failure failure = failureOf({kMsgClassPathMissing, {}});
  failure.note = Message{kMsgArgumentFileNotRead, {"app.options", "No such file or directory"}};
  test::CapturedOutput output(test::CapturedOutput::kStandardOutput);
  test::CapturedOutput errors(test::CapturedOutput::kStandardError);
  reportFailure(failure);
  // A silent failure adds nothing: each stream holds only the first failure's line.
  reportFailure(silentFailure());
  EXPECT_EQ(output.text(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
  EXPECT_EQ(errors.text(), "Argument file not read: app.options: No such file or directory\n");
}

// A 5000-character argument comes back whole.
TEST(ErrorLines, FormattingTakesAnyLength) {
  const std::string longPath(5000, 'p');
  EXPECT_EQ(formatMessage(loadMessage(kMsgMainClassNotLoaded).c_str(), longPath.c_str()),
            "Konnte Main Class: " + longPath + " nicht laden.\n");
}

}  // namespace
}  // namespace zemra
