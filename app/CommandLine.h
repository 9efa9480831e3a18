#pragma once
// Turns argv into Options. A bad flag or value yields one line for stderr
// (already prefixed with "morph-runner: "), and the caller exits with 2.
#include "app/Options.h"

#include <string>
#include <vector>

namespace app {

struct ParseResult {
  Options options;
  std::string error;
  bool ok() const { return error.empty(); }
};

// args excludes the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
ParseResult ParseCommandLine(int argc, const char* const* argv);

std::string UsageText();
std::string VersionText();  // "morph-runner <version>"

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // could not start: no window, no data folder
constexpr int kExitUsage = 2;    // bad command line

}  // namespace app
