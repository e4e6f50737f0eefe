#include "ui/messages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "support/captured_output.h"
#include "support/test_support.h"
#include "ui/failure.h"

namespace zemra {
namespace {

// Every text of the table, byte for byte (UTF-8 here; the launcher delivers the ANSI code
// page on Windows).
const std::pair<unsigned, const char*> kTexts[] = {
    {202, "Windows exception: %s (Fehlernummer = %d).\n"},
    {203, "JNI exception: %s\nReason: %s.\n"},
    {206,
     "Das Java Runtime Environment (JRE) wurde nicht gefunden. Bitte  downloaden und "
     "installieren Sie eine JRE mit Server JVM (%s) von:"},
    {207,
     "Die Java Runtime Environment (JRE) wurde nicht gefunden. Bitte downloaden und "
     "installieren Sie eine JRE (%s) von:"},
    {208, "konnte den Modulpfad nicht finden"},
    {209, "Java Class Path war in der INI-Datei nicht angegeben."},
    {210, "Main class in der INI-Datei nicht spezifiziert."},
    {211, "Konnte Main Class: %s nicht laden.\n"},
    {212, "Kann CreateJavaVM JNI nicht finden"},
    {213, "konnte die Java VM nicht erzeugen"},
    {214, "Nach dem JRE-Verzeichnis durchsuchen"},
    {215, "Konnte die Hauptklasse %s nicht finden.\n"},
    {216, "Keine Hauptmethode in der angegebenen Klasse gefunden.\n"},
    {217, "neueste Version"},
    {218, "maximum Version %s"},
    {219, "minimum Version %s"},
    {220, "Version %s erforderlich"},
    {221, "Version zwischen %s und %s"},
    {222, "Konnte Java VM Bibliothek: %s (Fehlernummer= %d) ncht laden.\n"},
    {225, "unbekannt"},
    {226, "Thread von der VM getrennt"},
    {227, "JNI Versionsfehler"},
    {228, "nicht genug Speicher"},
    {229, "VM bereits erzeugt"},
    {230, "ung\xC3\xBCltige Argumente"},
    {240, "INI file not found: %s"},
    {241, "Single instance not available, this start runs on its own: %s"},
    {242, "Argument file not read: %s: %s"},
    {243, "The arguments take more than %d bytes and cannot be handed to the running instance"},
    {244, "Per-user file not used, this start runs as without it: %s"},
    {245, "Startup cache not used, this start runs without it: %s"},
    {246, "INI file not read: %s: %s"},
    {247, "Main jar not read: %s: %s"},
    {248, "The main jar names no main class (no Main-Class in its manifest): %s"},
};

TEST(MessageTable, HoldsEveryTextByteForByte) {
  for (const auto& [id, text] : kTexts) EXPECT_EQ(loadMessage(id), test::narrow(text)) << id;
}

TEST(MessageTable, IdsOutsideTheTableAreEmpty) {
  for (unsigned id : {0u, 1u, 201u, 204u, 205u, 223u, 224u, 231u, 65535u})
    EXPECT_EQ(loadMessage(id), "") << id;
}

TEST(MessageLoading, GrowsTheBufferUntilTheTextFitsWithThreeToSpare) {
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
    EXPECT_GT(sizes.back() - static_cast<int>(std::min(length, std::size_t(sizes.back() - 1))), 2);
  }
}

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
  for (const Case& c : cases) EXPECT_EQ(errorLineOf(composeMessage(c.message)), c.line);
}

TEST(Failures, WriteTheErrorLineAndTheLineBesideIt) {
  Failure failure = failureOf({kMsgClassPathMissing, {}});
  failure.note = Message{kMsgArgumentFileNotRead, {"app.options", "No such file or directory"}};
  test::CapturedOutput output(test::CapturedOutput::kStandardOutput);
  test::CapturedOutput errors(test::CapturedOutput::kStandardError);
  reportFailure(failure);
  reportFailure(silentFailure());
  EXPECT_EQ(output.text(), "Error: Java Class Path war in der INI-Datei nicht angegeben. \n");
  EXPECT_EQ(errors.text(), "Argument file not read: app.options: No such file or directory\n");
}

TEST(ErrorLines, FormattingTakesAnyLength) {
  const std::string longPath(5000, 'p');
  EXPECT_EQ(formatMessage(loadMessage(kMsgMainClassNotLoaded).c_str(), longPath.c_str()),
            "Konnte Main Class: " + longPath + " nicht laden.\n");
}

}  // namespace
}  // namespace zemra
