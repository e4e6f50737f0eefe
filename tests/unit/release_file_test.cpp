// A runtime's "release" file: the JAVA_VERSION line in the forms runtimes write, and a file
// that is no file to read.
#include "jre/release_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace zemra {
namespace {

TEST(ReleaseFile, NamesTheVersionInEachForm) {
  const struct {
    const char* text;
    const char* version;
  } cases[] = {
      {"JAVA_VERSION=\"21.0.1\"\n", "21.0.1"},
      {"IMPLEMENTOR=\"Eclipse Adoptium\"\r\nJAVA_VERSION=\"1.8.0_272\"\r\nOS_NAME=\"Windows\"\r\n",
       "1.8.0_272"},
      {"JAVA_VERSION=\"15\"", "15"},
      // Lines that end in a carriage return alone, as old editors write them.
      {"IMPLEMENTOR=\"N\"\rJAVA_VERSION=\"17\"\rOS_NAME=\"Linux\"\r", "17"},
      {"JAVA_VERSION=\"11.0.2\"\rJAVA_RUNTIME_VERSION=\"11.0.2+9\"", "11.0.2"},
      {"JAVA_VERSION=17.0.2  \n", "17.0.2"},
      {"JAVA_RUNTIME_VERSION=\"21.0.1+12\"\nJAVA_VERSION=\"21.0.1\"\n", "21.0.1"},
      {" JAVA_VERSION=\"21\"\n", ""},
      {"IMPLEMENTOR=\"N\"\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(javaVersionOfRelease(c.text), c.version) << c.text;
  }
}

TEST(ReleaseFile, IsReadFromTheHomeUpToItsLimit) {
  test::TempFolder folder;
  const std::string home =
      folder.path().string() + static_cast<char>(std::filesystem::path::preferred_separator);
  EXPECT_EQ(releaseJavaVersion(home), "");
  test::writeFile(folder.file("release"), "JAVA_VERSION=\"25\"\n");
  EXPECT_EQ(releaseJavaVersion(home), "25");
  // A file larger than any runtime's is not read.
  test::writeFile(folder.file("release"),
                  std::string(kLargestReleaseFile, '#') + "\nJAVA_VERSION=\"25\"\n");
  EXPECT_EQ(releaseJavaVersion(home), "");
}

}  // namespace
}  // namespace zemra
