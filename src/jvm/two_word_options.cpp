#include "jvm/two_word_options.h"

#include <string_view>

namespace zemra {
namespace {

struct TwoWordOption {
  std::string_view written;  // as the runtime's launcher takes it
  std::string_view joined;   // the name the JVM takes before "="
};

// The options of the runtime's launcher that take their value as the next argument and that
// the JVM knows in the joined form. Those the launcher keeps for itself ("-cp", "--module",
// "--describe-module", "--source") mean nothing to the JVM in either form.
constexpr TwoWordOption kTwoWordOptions[] = {
    {"--add-exports", "--add-exports"},
    {"--add-modules", "--add-modules"},
    {"--add-opens", "--add-opens"},
    {"--add-reads", "--add-reads"},
    {"--enable-native-access", "--enable-native-access"},
    {"--limit-modules", "--limit-modules"},
    {"--module-path", "--module-path"},
    {"-p", "--module-path"},
    {"--patch-module", "--patch-module"},
    {"--upgrade-module-path", "--upgrade-module-path"},
};

const TwoWordOption* twoWordOption(std::string_view option) {
  for (const TwoWordOption& known : kTwoWordOptions) {
    if (known.written == option) return &known;
  }
  return nullptr;
}

}  // namespace

void joinTwoWordOptions(std::vector<std::string>& options) {
  std::vector<std::string> joined;
  joined.reserve(options.size());
  for (std::size_t i = 0; i < options.size(); ++i) {
    const TwoWordOption* known = twoWordOption(options[i]);
    if (known != nullptr && i + 1 < options.size()) {
      joined.push_back(std::string(known->joined) + "=" + options[i + 1]);
      ++i;
    } else {
      joined.push_back(std::move(options[i]));
    }
  }
  options = std::move(joined);
}

}  // namespace zemra
