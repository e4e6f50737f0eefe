// The options the JVM gets: their order, the texts of "Virtual Machine Parameters", and the
// runtime folders the environment names.
#include "jvm/jvm_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "jvm/jvm_environment.h"
#include "jvm/runtime_library_folders.h"
#include "jvm/vm_parameters.h"
#include "support/platform_names.h"
#include "support/test_support.h"

namespace zemra {
namespace {

constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr platform::MemoryStatus kOneGiBMachine{kGiB, 2 * kGiB};
// A 64-bit machine: 2 TiB of memory and 128 TiB of address space.
constexpr platform::MemoryStatus kLargeMachine{2048 * kGiB, 131072 * kGiB};

// The options of a text that names no argument file.
std::vector<std::string> split(std::string_view text, std::int32_t& stackSize) {
  std::vector<std::string> options;
  const auto noFile = [](const std::string& name, std::string&, std::string&) {
    ADD_FAILURE() << "argument file " << name << " read";
    return false;
  };
  UnreadArgumentFile unread;
  EXPECT_TRUE(splitVmParameters(text, kOneGiBMachine, stackSize, noFile, options, unread));
  return options;
}

struct SplitCase {
  const char* name;
  const char* text;
  std::vector<std::string> tokens;
};

class SplitVmParameters : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitVmParameters, GivesTheTokensInOrder) {
  std::int32_t stackSize = 0;
  EXPECT_EQ(split(GetParam().text, stackSize), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitVmParameters,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{
            "TheDocumentedExample",
            "-Xms10:128p -Xmx50::256p -Xss512k \"-Dapp.title=My App\" -Dapp.temp=%TEMP%",
            {"-Xms131072K", "-Xmx262144K", "-Xss512k", "-Dapp.title=My App", "-Dapp.temp=%TEMP%"}},
        SplitCase{"SeveralBlanksSeparateOnce", "-Da   -Db", {"-Da", "-Db"}},
        SplitCase{"TabIsNoSeparator", "-Da\t-Db", {"-Da\t-Db"}},
        SplitCase{"LeadingBlankGivesAnEmptyToken", " -Da", {"", "-Da"}},
        SplitCase{"TrailingBlanksGiveNothing", "-Da  ", {"-Da"}},
        SplitCase{"QuotesInsideAToken", "-Dx=\"a b\"c -Dy", {"-Dx=a bc", "-Dy"}},
        SplitCase{"LoneQuoteProtectsUpToTheNextBlank", "\"-Da b", {"\"-Da", "b"}},
        // The second quote of a pair closes the section and stays as a character.
        SplitCase{"DoubledClosingQuoteKeepsOne", "\"-Dq=a\"\" b\"", {"-Dq=a\"", "b\""}},
        SplitCase{"TwoQuotedTokens", "\"-Da=x y\" \"-Db=z w\"", {"-Da=x y", "-Db=z w"}},
        SplitCase{
            "SeveralQuotedSectionsInOneToken", "-Dx=\"a b\"c\"d e\" -Dy", {"-Dx=a bcd e", "-Dy"}},
        SplitCase{"LoneQuoteWithoutBlankRunsToTheEnd", "-Da \"-Db", {"-Da", "\"-Db"}},
        SplitCase{"LoneQuoteLaterInTheText", "-Da \"-Db c -Dd", {"-Da", "\"-Db", "c", "-Dd"}},
        SplitCase{"EmptyQuotes", "\"\" -Da", {"", "-Da"}},
        SplitCase{"FourQuotes", "-Dx=\"\"\"\" -Dy", {"-Dx=\"\"", "-Dy"}},
        SplitCase{"ThreeQuotesAndABlank", "-Dx=\"a\"\"\" b", {"-Dx=a\"\"", "b"}},
        SplitCase{"QuoteAfterAClosedSection", "\"a b\"c\"d e", {"a bc\"d", "e"}},
        SplitCase{
            "ReferencesStayForLaterExpansion", "\"-Dp=%A B%\" -Dq=%C%", {"-Dp=%A B%", "-Dq=%C%"}},
        SplitCase{"MemoryShareForms",
                  "-Xmx50p \"-Xms25::512p\" -Xss1m -Xmx10:64:128T",
                  {"-Xmx524288K", "-Xms262144K", "-Xss1m", "-Xmx131072K"}}),
    test::CaseName());

// Each token is found without reading the rest of the text: 100,000 options, a size that
// takes minutes when every token looks ahead to the end, split in a blink.
TEST(ManyVmParameters, AreSplitInOnePass) {
  constexpr int kCount = 100000;
  std::string text;
  for (int i = 0; i < kCount; ++i) text += "-Dp" + std::to_string(i) + "=v ";
  // Quotes only at the very end, where a look-ahead for them would go every time.
  text += "\"-Dlast=a b\"";
  std::int32_t stackSize = 0;
  const std::vector<std::string> tokens = split(text, stackSize);
  ASSERT_EQ(tokens.size(), std::size_t{kCount} + 1);
  EXPECT_EQ(tokens[0], "-Dp0=v");
  EXPECT_EQ(tokens[kCount - 1], "-Dp" + std::to_string(kCount - 1) + "=v");
  EXPECT_EQ(tokens.back(), "-Dlast=a b");
}

// An "@file" parameter stands for its file's options in its place: each with its size
// resolved, none unquoted again or taken for another file.
TEST(ArgumentFileParameter, IsReplacedByTheFilesOptions) {
  std::vector<std::string> read;
  const ArgumentFileReader files = [&](const std::string& name, std::string& text,
                                       std::string& reason) {
    read.push_back(name);
    if (name == "missing") {
      reason = "No such file or directory";
      return false;
    }
    text = name == "sizes" ? "-Xss1m -Xmx50p # sizes\n" : "'-Dq=\"x y\"' @inner \"-Dt=a b\"";
    return true;
  };
  std::int32_t stackSize = 0;
  std::vector<std::string> options;
  UnreadArgumentFile unread;
  ASSERT_TRUE(splitVmParameters("-Da \"@my opts\" @@literal @ -Xss2m @sizes -Dz", kOneGiBMachine,
                                stackSize, files, options, unread));
  EXPECT_EQ(options,
            (std::vector<std::string>{"-Da", "-Dq=\"x y\"", "@inner", "-Dt=a b", "@literal", "@",
                                      "-Xss2m", "-Xss1m", "-Xmx524288K", "-Dz"}));
  EXPECT_EQ(read, (std::vector<std::string>{"my opts", "sizes"}));
  // The last -Xss in the options' order, the file's here.
  EXPECT_EQ(stackSize, 1 << 20);

  options.clear();
  EXPECT_FALSE(
      splitVmParameters("-Da @missing -Db", kOneGiBMachine, stackSize, files, options, unread));
  EXPECT_EQ(unread.name, "missing");
  EXPECT_EQ(unread.reason, "No such file or directory");
}

struct ShareCase {
  const char* name;
  const char* token;
  platform::MemoryStatus memory;
  const char* option;
};

class MemoryShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(MemoryShare, BecomesKibibytes) {
  std::int32_t stackSize = 0;
  EXPECT_EQ(processVmParameter(GetParam().token, GetParam().memory, stackSize), GetParam().option);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, MemoryShare,
    ::testing::Values(
        ShareCase{"HalfOfPhysical", "-Xmx50p", kOneGiBMachine, "-Xmx524288K"},
        ShareCase{"ShareOfAddressSpace", "-Xmx50T", kOneGiBMachine, "-Xmx1048576K"},
        ShareCase{"TruncatedTowardZero", "-Xms33p", kOneGiBMachine, "-Xms346030K"},
        ShareCase{"MaximumLowers", "-Xmx50::256p", kOneGiBMachine, "-Xmx262144K"},
        ShareCase{"MinimumRaises", "-Xms10:128p", kOneGiBMachine, "-Xms131072K"},
        ShareCase{"MinimumWinsOverMaximum", "-Xmx50:2048:1024p", kOneGiBMachine, "-Xmx2097152K"},
        ShareCase{"PrefixIsCaseSensitive", "-XMX50p", kOneGiBMachine, "-XMX50p"},
        ShareCase{"QuotedShare", "\"-Xmx50p\"", kOneGiBMachine, "-Xmx524288K"},
        // Beyond 32 bits: printed whole, never as a negative or wrapped number.
        ShareCase{"ShareOf64BitAddressSpace", "-Xmx50t", kLargeMachine, "-Xmx68719476736K"},
        ShareCase{"ShareOfMoreThan2TiB", "-Xmx100p", kLargeMachine, "-Xmx2147483648K"},
        ShareCase{"LargeMinimum", "-Xms1:5000000p", kOneGiBMachine, "-Xms5120000000K"}),
    test::CaseName());

// The memory the process may use is read only for a share, and once for all of them.
TEST(MemoryShare, ReadsTheMemoryOnlyWhenAShareNeedsIt) {
  const auto noFile = [](const std::string&, std::string&, std::string&) { return false; };
  for (const auto& [text, reads] :
       {std::pair{"-Xmx512m -Xss1m -Dshare=50p", 0}, std::pair{"-Xms10p -Xmx50p -Xss1m", 1}}) {
    int read = 0;
    const MemoryOnDemand memory([&read] {
      ++read;
      return kOneGiBMachine;
    });
    std::int32_t stackSize = 0;
    std::vector<std::string> options;
    UnreadArgumentFile unread;
    EXPECT_TRUE(splitVmParameters(text, memory, stackSize, noFile, options, unread));
    EXPECT_EQ(read, reads) << text;
  }
}

struct StackCase {
  const char* name;
  const char* token;
  std::int32_t stackSize;  // from a value of 7 before
};

class StackSizeOption : public ::testing::TestWithParam<StackCase> {};

TEST_P(StackSizeOption, SetsTheMainThreadStackAndStaysInTheList) {
  std::int32_t stackSize = 7;
  EXPECT_EQ(processVmParameter(GetParam().token, kOneGiBMachine, stackSize), GetParam().token);
  EXPECT_EQ(stackSize, GetParam().stackSize);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, StackSizeOption,
    ::testing::Values(
        StackCase{"Kibibytes", "-Xss512k", 524288}, StackCase{"UpperCaseUnit", "-Xss512K", 524288},
        StackCase{"Mebibytes", "-Xss2m", 2097152}, StackCase{"Gibibyte", "-Xss1g", 1073741824},
        // A byte count keeps its last digit.
        StackCase{"Bytes", "-Xss1048576", 1048576}, StackCase{"TwoNumbers", "-Xss1:2m", 7},
        StackCase{"NoNumber", "-Xssm", 7}, StackCase{"NotYetExpanded", "-Xss%STACK%", 7},
        StackCase{"SignIsNoDigit", "-Xss-1m", 7},
        // Sizes no thread stack can have are left to the JVM to refuse.
        StackCase{"TwoGibibytes", "-Xss2g", 7}, StackCase{"WouldWrapToZero", "-Xss4096m", 7}),
    test::CaseName());

TEST(StackSizeShare, IsResolvedBeforeTheStackSizeIsRead) {
  std::int32_t stackSize = 0;
  EXPECT_EQ(processVmParameter("-Xss10p", kOneGiBMachine, stackSize), "-Xss104857K");
  EXPECT_EQ(stackSize, 104857 * 1024);
}

// A share of "P" is taken of the memory the process can use: a 32-bit launcher's of no more
// physical memory than its address space (the JVM in it could never reserve more), a 64-bit
// one's of all there is; and no more than a job object's limit on the process's memory or on
// all the job's processes together (Wine reports no such limit, so only this table covers
// the Windows figures).
TEST(PhysicalShare, IsTakenOfWhatTheProcessCanUse) {
  using platform::MemoryBasis;
  struct Case {
    std::uint64_t physical, addressSpace;
    int bits;
    std::optional<std::uint64_t> processLimit, jobLimit;
    const char* option;
    MemoryBasis basis;
  };
  constexpr std::uint64_t k64Bits = 131072 * kGiB;
  const Case cases[] = {
      {16 * kGiB, 2 * kGiB, 32, {}, {}, "-Xmx1048576K", MemoryBasis::AddressSpace},
      // large-address aware
      {16 * kGiB, 4 * kGiB, 32, {}, {}, "-Xmx2097152K", MemoryBasis::AddressSpace},
      {kGiB, 2 * kGiB, 32, {}, {}, "-Xmx524288K", MemoryBasis::PhysicalMemory},
      {16 * kGiB, k64Bits, 64, {}, {}, "-Xmx8388608K", MemoryBasis::PhysicalMemory},
      {16 * kGiB, 8 * kGiB, 64, {}, {}, "-Xmx8388608K", MemoryBasis::PhysicalMemory},
      {16 * kGiB, k64Bits, 64, kGiB, {}, "-Xmx524288K", MemoryBasis::JobObject},
      {16 * kGiB, k64Bits, 64, {}, 2 * kGiB, "-Xmx1048576K", MemoryBasis::JobObject},
      {16 * kGiB, k64Bits, 64, 4 * kGiB, kGiB, "-Xmx524288K", MemoryBasis::JobObject},
      {16 * kGiB, k64Bits, 64, kGiB, 4 * kGiB, "-Xmx524288K", MemoryBasis::JobObject},
      {16 * kGiB, 2 * kGiB, 32, kGiB, {}, "-Xmx524288K", MemoryBasis::JobObject},
      {16 * kGiB, 2 * kGiB, 32, 4 * kGiB, {}, "-Xmx1048576K", MemoryBasis::AddressSpace},
      {4 * kGiB, k64Bits, 64, 8 * kGiB, 8 * kGiB, "-Xmx2097152K", MemoryBasis::PhysicalMemory},
  };
  for (const Case& c : cases) {
    const platform::MemoryStatus memory = platform::memoryStatusOf(
        c.physical, c.addressSpace, c.addressSpace, c.bits,
        platform::jobMemoryLimit(c.processLimit.has_value(), c.processLimit.value_or(0),
                                 c.jobLimit.has_value(), c.jobLimit.value_or(0)),
        MemoryBasis::JobObject);
    std::int32_t stackSize = 0;
    EXPECT_EQ(processVmParameter("-Xmx50p", memory, stackSize), c.option)
        << c.physical << " bytes, " << c.addressSpace << " of address space, " << c.bits
        << " bits, limits " << c.processLimit.value_or(0) << " and " << c.jobLimit.value_or(0);
    EXPECT_EQ(memory.usableMemoryBasis, c.basis) << c.option;
  }
}

void JNICALL ignoreExit(jint /*status*/) {}

// Every place filled, each by the part of the launcher that owns it.
JvmOptions everyPlaceFilled() {
  JvmOptions options;
  options.archiveLogs = {"-Xlog:cds*=off", "-Xlog:aot*=off"};
  options.libraryPath = "-Djava.library.path=native";
  options.classPath = "-Djava.class.path=app.jar";
  options.classPathOfJarAlone = true;
  options.parameters = {{"-Xlog:cds=info"}, {"-splash:pic.png", true}, {"-Dlast=1"}};
  options.javaCommand = "-Dsun.java.command=app.jar a";
  options.archive = {"-XX:+AutoCreateSharedArchive", "-XX:SharedArchiveFile=a.jsa"};
  options.exitHook = ignoreExit;
  return options;
}

TEST(JvmOptionOrder, IsTheOneTheJvmGets) {
  const std::vector<JvmOption> ordered = jvmOptionsInOrder(everyPlaceFilled(), OptionsFor::Jvm);
  EXPECT_EQ(
      optionTexts(ordered),
      (std::vector<std::string>{"-Xlog:cds*=off", "-Xlog:aot*=off", "-Djava.library.path=native",
                                "-Djava.class.path=app.jar", "-Xlog:cds=info", "-Dlast=1",
                                "-Dsun.java.command=app.jar a", "-XX:+AutoCreateSharedArchive",
                                "-XX:SharedArchiveFile=a.jsa", "exit"}));
  ASSERT_FALSE(ordered.empty());
  EXPECT_EQ(ordered.back().exitHook, &ignoreExit);
  EXPECT_TRUE(std::none_of(ordered.begin(), ordered.end() - 1,
                           [](const JvmOption& option) { return option.exitHook != nullptr; }));
}

// A `java -jar` command sets the jar's class path itself and takes "-splash:" where it was
// written; it has no exit hook to give.
TEST(JvmOptionOrder, OfAJavaCommandIsTheJvmsAsTheCommandLineHasIt) {
  EXPECT_EQ(optionTexts(jvmOptionsInOrder(everyPlaceFilled(), OptionsFor::JavaCommand)),
            (std::vector<std::string>{
                "-Xlog:cds*=off", "-Xlog:aot*=off", "-Djava.library.path=native", "-Xlog:cds=info",
                "-splash:pic.png", "-Dlast=1", "-Dsun.java.command=app.jar a",
                "-XX:+AutoCreateSharedArchive", "-XX:SharedArchiveFile=a.jsa"}));
}

// "-splash:" is recognised among the parameters and its picture kept aside, the last one's;
// the class path is the jar's alone only when nothing but the main jar gives it.
TEST(AssembledJvmOptions, KeepTheSplashPictureAsideAndNameAJarsOwnClassPath) {
  struct Case {
    const char* name;
    std::string classPath;
    bool startsAsJar;
    std::string vmParameters;
    std::vector<std::string> splashParameters;
    std::optional<std::string> picture;
    bool classPathOfJarAlone;
  };
  const std::vector<Case> cases{
      {"no splash", "", true, "-Xmx64m", {}, std::nullopt, true},
      {"the last wins",
       "",
       true,
       "-splash:a.png -Xmx64m -splash:b.png",
       {"-splash:a.png", "-splash:b.png"},
       "b.png",
       true},
      {"an empty one shows none", "lib.jar", true, "-splash:", {"-splash:"}, "", false},
      {"a main class beside the jar", "", false, "-Xmx64m", {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    JavaLaunch launch;
    launch.settings.classPath = c.classPath;
    launch.settings.vmParameters = c.vmParameters;
    launch.main = MainCall{"App", "main.jar", c.startsAsJar, {}};
    const Expected<JvmOptions> options = assembleJvmOptions(launch, JvmEnvironment{});
    ASSERT_TRUE(options) << c.name;
    std::vector<std::string> splash;
    for (const VmParameter& parameter : options->parameters) {
      if (parameter.splash) splash.push_back(parameter.text);
    }
    EXPECT_EQ(splash, c.splashParameters) << c.name;
    EXPECT_EQ(options->splashPicture, c.picture) << c.name;
    EXPECT_EQ(options->classPathOfJarAlone, c.classPathOfJarAlone) << c.name;
  }
}

// The per-user file's parameters follow the INI file's, by the same rules (quoting, references,
// the last "-splash:"), so that a user's -Xmx wins over the one shipped.
TEST(UserVmParameters, ComeAfterTheIniFilesByTheSameRules) {
  const test::ScopedEnvironment who("ZEMRA_TEST_WHO", "the user");
  JavaLaunch launch;
  launch.settings.classPath = "app.jar";
  launch.settings.vmParameters = "-Xmx1g -splash:ini.png";
  launch.settings.userVmParameters = "-Xmx4g \"-Dwho=%ZEMRA_TEST_WHO%\" -splash:user.png";
  launch.main = MainCall{"App", "", false, {}};
  const Expected<JvmOptions> options = assembleJvmOptions(launch, JvmEnvironment{});
  ASSERT_TRUE(options);
  std::vector<std::string> texts;
  for (const VmParameter& parameter : options->parameters) texts.push_back(parameter.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-Xmx1g", "-splash:ini.png", "-Xmx4g",
                                             "-Dwho=the user", "-splash:user.png"}));
  EXPECT_EQ(options->splashPicture, "user.png");
}

TEST(ApplicationFolder, LosesItsFinalSeparatorUnlessItIsARoot) {
#ifdef _WIN32
  EXPECT_EQ(applicationFolderOf("C:\\Apps\\Tool\\"), "C:\\Apps\\Tool");
  EXPECT_EQ(applicationFolderOf("C:\\"), "C:\\");  // "C:" would be the drive's current folder
  EXPECT_EQ(applicationFolderOf("\\\\server\\share\\app\\"), "\\\\server\\share\\app");
#else
  EXPECT_EQ(applicationFolderOf("/opt/tool/"), "/opt/tool");
  EXPECT_EQ(applicationFolderOf("/"), "/");
  EXPECT_EQ(applicationFolderOf("/mnt/c:/"), "/mnt/c:");
#endif
}

TEST(JavaCommand, IsTheDottedMainClassAndTheArgumentsAfterOneBlankEach) {
  EXPECT_EQ(javaCommandOption("com/example/App", {}), "-Dsun.java.command=com.example.App");
  EXPECT_EQ(javaCommandOption("App", {"a", "two words", ""}),
            "-Dsun.java.command=App a two words ");
}

TEST(JavaCommand, HoldsTheArgumentsAsNativeText) {
  // "Grüße" and "日本" as the launcher holds arguments (UTF-8 on Windows, the locale's bytes,
  // here UTF-8, on Linux). An option is native text: in the ANSI code page on Windows, where
  // a character the code page lacks becomes "?".
  const std::string option =
      javaCommandOption("App", {"Gr\xC3\xBC\xC3\x9F\x65", "\xE6\x97\xA5\xE6\x9C\xAC"});
  EXPECT_EQ(option, "-Dsun.java.command=App " + test::narrow("Gr\xC3\xBC\xC3\x9F\x65") + " " +
                        test::narrow("\xE6\x97\xA5\xE6\x9C\xAC"));
  if (test::narrow("\xC3\xBC") == "\xFC") {  // code page 1252
    EXPECT_EQ(option, "-Dsun.java.command=App Gr\xFC\xDF\x65 ??");
  }
}

TEST(LibraryPath, JoinsItsPiecesWithOneSeparator) {
  const std::string s(1, test::kListSeparator);
  const std::string f(1, test::kPathSeparator);
  const std::string reference = std::string("%") + test::kPathVariable + "%";
  struct Case {
    std::string libraryPath;
    std::optional<std::string> searchPath;
    std::string value;
  };
  const std::vector<Case> cases{
      {"native", "a" + s + "b",
       "native" + s + "app" + f + s + "." + s + reference + s + "jre" + f + "lib"},
      {"native" + s, "a" + s,
       "native" + s + "app" + f + s + "." + s + reference + "jre" + f + "lib"},
      {"native", "", "native" + s + "app" + f + s + "." + s + reference + "jre" + f + "lib"}};
  for (const Case& c : cases) {
    const platform::VariableLookup given = [&c](const std::string& name, std::string& value) {
      if (name != test::kPathVariable || !c.searchPath) return false;
      value = *c.searchPath;
      return true;
    };
    EXPECT_EQ(composeLibraryPath(c.libraryPath, "app" + f, "jre", given), c.value) << c.libraryPath;
  }
}

// What the launcher sets for the JVM, computed from the settings and the variables it was
// given, with nothing set.
TEST(JvmEnvironmentValue, NamesTheLaunchersVariablesAndTheSearchPath) {
  const std::string s(1, test::kListSeparator);
  const std::string f(1, test::kPathSeparator);
  const std::string searchPath = "given" + s + "path";
  const std::string bin = "jre" + f + "bin";
  const std::string library = "jre" + f + "lib" + f + "missing";
#ifdef _WIN32
  const bool windows = true;
  // Windows: the launcher's folder, the current one, the search path, the runtime's "lib".
  const std::string libraryPathEnd =
      s + "app" + f + s + "." + s + searchPath + s + "jre" + f + "lib";
#else
  const bool windows = false;
  // Linux: LD_LIBRARY_PATH, then the runtime's default folders.
  const std::string libraryPathEnd = s + "ld" + s + std::string(kUpstreamLibraryFolders);
#endif
  struct Case {
    const char* name;
    std::string systemPath;
    std::string libraryPath;
    std::optional<std::string> newSearchPath;  // none: it stays as it was
    std::string libraryPathOption;
  };
  const std::string longSystemPath(40000, 's');
  const std::vector<Case> cases{
      {"nothing configured", "", "", searchPath + s + bin, ""},
      {"folders that name the launcher's variables", "%ZEMRA_APP_DIR%" + f + "tools",
       "%ZEMRA_JVM_HOME%" + f + "native", "app" + f + "tools" + s + searchPath + s + bin,
       "-Djava.library.path=jre" + f + "native" + libraryPathEnd},
      {"a given variable", "%TOOLS%", "", "tools" + s + searchPath + s + bin, ""},
      {"a name in another case", "%zemra_app_dir%", "",
       (windows ? "app" : "%zemra_app_dir%") + s + searchPath + s + bin, ""},
      {"a search path longer than the system holds", longSystemPath, "",
       windows ? std::nullopt : std::optional(longSystemPath + s + searchPath + s + bin), ""},
  };
  for (const Case& c : cases) {
    JavaLaunch launch;
    launch.runtime.jvmLibrary = library;
    launch.runtime.home = "jre";
    launch.launcherFolder = "app" + f;
    launch.settings.systemPath = c.systemPath;
    launch.settings.libraryPath = c.libraryPath;
    const std::vector<std::pair<std::string, std::string>> given{
        {test::kPathVariable, searchPath}, {"LD_LIBRARY_PATH", "ld"}, {"TOOLS", "tools"}};
    const JvmEnvironment environment =
        computeJvmEnvironment(launch, [&given](const std::string& name, std::string& value) {
          for (const auto& [givenName, givenValue] : given) {
            if (givenName != name) continue;
            value = givenValue;
            return true;
          }
          return false;
        });
    std::vector<std::pair<std::string, std::string>> variables;
    for (const EnvironmentVariable& variable : environment.variables) {
      variables.emplace_back(variable.name, variable.value.value_or("(removed)"));
    }
    std::vector<std::pair<std::string, std::string>> expected{{"ZEMRA_APP_DIR", "app"},
                                                              {"ZEMRA_JVM_PATH", library},
                                                              {"ZEMRA_JVM_HOME", "jre"},
                                                              {"ZEMRA_USER_FILE", "(removed)"}};
    if (c.newSearchPath) expected.emplace_back(test::kPathVariable, *c.newSearchPath);
    EXPECT_EQ(variables, expected) << c.name;
    EXPECT_EQ(environment.unheldSearchPathLength,
              c.newSearchPath
                  ? 0
                  : longSystemPath.size() + s.size() + searchPath.size() + s.size() + bin.size())
        << c.name;
    EXPECT_EQ(environment.libraryPathOption, c.libraryPathOption) << c.name;
  }
}

// The default folders as the JVM library holds them, among the other texts of its binary.
TEST(LibraryPath, RuntimesDefaultFoldersAreTheListOfItsFormat) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    std::string folders;
  };
  const std::string debian =
      "/usr/java/packages/lib:/usr/lib/x86_64-linux-gnu/jni:/lib/x86_64-linux-gnu:"
      "/usr/lib/x86_64-linux-gnu:/usr/lib/jni:/lib:/usr/lib";
  const std::vector<Case> cases{
      {"Debian's", "\0\x7f%s/lib/ext\0%s%s"s + debian + "\0%s/lib/ext:/usr/java"s, debian},
      {"upstream", "x\0%s%s/usr/java/packages/lib:/usr/lib64:/lib64:/lib:/usr/lib\0"s,
       std::string(kUpstreamLibraryFolders)},
      {"the first whole list",
       "%s%s/usr/java/packages/lib/%s:/usr/lib\0%s%s/usr/java/packages/lib:/a\0"s,
       "/usr/java/packages/lib:/a"},
      {"Java 8's, with the architecture's place", "%s%s/usr/java/packages/lib/%s:/usr/lib\0"s, ""},
      {"cut off before its end", "%s%s/usr/java/packages/lib:/usr/lib"s, ""},
      {"none", "/usr/java/packages/lib:/usr/lib\0"s, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compiledLibraryFolders(c.bytes), c.folders) << c.name;
  }
}

// A library without the list, or none at all: the upstream folders, after LD_LIBRARY_PATH
// where it is set (an empty one too, as the runtime takes it).
TEST(LibraryPath, WithoutTheLibrarysListTheUpstreamFoldersFollowLdLibraryPath) {
  const test::TempFolder folder;
  test::writeFile(folder.path() / "libjvm.so", "no list here");
  const std::string upstream(kUpstreamLibraryFolders);
  for (const std::string& library : {folder.file("libjvm.so"), folder.file("missing.so")}) {
    EXPECT_EQ(runtimeLibraryFolders(library, std::nullopt), upstream);
    EXPECT_EQ(runtimeLibraryFolders(library, std::string()), ":" + upstream);
    EXPECT_EQ(runtimeLibraryFolders(library, std::string("/a:/b")), "/a:/b:" + upstream);
  }
}

}  // namespace
}  // namespace zemra
