// Splits the input at NUL bytes into arguments and parses them. A bad command
// line gives one prefixed error; a good one gives options inside their
// documented ranges, and writing those options back as flags parses to the same.
#include "app/CommandLine.h"
#include "tests/fuzz/FuzzCheck.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Caps the argument list: once 64 arguments are collected, the remaining input bytes are ignored.
constexpr size_t kMaxArgs = 64;

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f becomes "0.1" and Same can compare floats exactly.
std::string FloatText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  FUZZ_CHECK(ec == std::errc());
  // to_chars adds no terminating NUL, so the string is cut at the end pointer it returned.
  return std::string(buf, end);
}

// An unset option passes. The bounds are inclusive unless minExclusive is set, which rules out min
// itself: 0 passes for adLatency but not for adVideo.
void CheckUnit(const std::optional<float>& v, float min, float max, bool minExclusive) {
  if (!v) return;
  FUZZ_CHECK(std::isfinite(*v));
  FUZZ_CHECK(*v >= min && *v <= max);
  if (minExclusive) FUZZ_CHECK(*v != min);
}

void CheckRanges(const app::Options& o) {
  if (o.levels) FUZZ_CHECK(*o.levels >= 1);
  if (o.frames) FUZZ_CHECK(*o.frames >= 1);
  FUZZ_CHECK(o.windowWidth >= 1 && o.windowWidth <= 16384);
  FUZZ_CHECK(o.windowHeight >= 1 && o.windowHeight <= 16384);
  FUZZ_CHECK(o.scene == "game" || o.scene == "ad-test" || o.scene == "native-test");
  CheckUnit(o.adFill, 0.0f, 1.0f, false);
  CheckUnit(o.adFail, 0.0f, 1.0f, false);
  CheckUnit(o.adSilent, 0.0f, 1.0f, false);
  CheckUnit(o.adLatency, 0.0f, 3600.0f, false);
  CheckUnit(o.adVideo, 0.0f, 3600.0f, true);
  for (const app::ScreenshotRequest& shot : o.screenshots) {
    FUZZ_CHECK(shot.frame >= 1);
    FUZZ_CHECK(!shot.path.empty());
  }
  // Screenshots together with headless may come out of a successful parse only when help or
  // version is also set.
  if (o.headless && !o.help && !o.version) FUZZ_CHECK(o.screenshots.empty());
}

// The same options as flags, each in its joined form.
std::vector<std::string> AsFlags(const app::Options& o) {
  std::vector<std::string> args;
  if (o.headless) args.push_back("--headless");
  if (o.help) args.push_back("--help");
  if (o.version) args.push_back("--version");
  if (o.autoplay != app::AutoplayMode::Off) args.push_back(std::string("--autoplay=") + app::ToString(o.autoplay));
  if (o.levels) args.push_back("--levels=" + std::to_string(*o.levels));
  if (o.frames) args.push_back("--frames=" + std::to_string(*o.frames));
  if (o.seed) args.push_back("--seed=" + std::to_string(*o.seed));
  if (!o.dataDir.empty()) args.push_back("--data-dir=" + o.dataDir);
  if (!o.report.empty()) args.push_back("--report=" + o.report);
  // Kept in list order, because Same compares the screenshot vectors element by element.
  for (const app::ScreenshotRequest& shot : o.screenshots) {
    args.push_back("--screenshot=" + std::to_string(shot.frame) + ":" + shot.path);
  }
  args.push_back("--window=" + std::to_string(o.windowWidth) + "x" + std::to_string(o.windowHeight));
  args.push_back("--scene=" + o.scene);
  if (o.adFill) args.push_back("--ad-fill=" + FloatText(*o.adFill));
  if (o.adLatency) args.push_back("--ad-latency=" + FloatText(*o.adLatency));
  if (o.adFail) args.push_back("--ad-fail=" + FloatText(*o.adFail));
  if (o.adSilent) args.push_back("--ad-silent=" + FloatText(*o.adSilent));
  if (o.adVideo) args.push_back("--ad-video=" + FloatText(*o.adVideo));
  return args;
}

bool Same(const app::Options& a, const app::Options& b) {
  return a.headless == b.headless && a.autoplay == b.autoplay && a.levels == b.levels && a.frames == b.frames &&
         a.seed == b.seed && a.dataDir == b.dataDir && a.report == b.report && a.screenshots == b.screenshots &&
         a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.scene == b.scene &&
         a.adFill == b.adFill && a.adLatency == b.adLatency && a.adFail == b.adFail && a.adSilent == b.adSilent &&
         a.adVideo == b.adVideo && a.help == b.help && a.version == b.version;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (size_t i = 0; i < size && args.size() < kMaxArgs; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  // Adds the last argument when no NUL closed it: "a\0b" gives "a" and "b", while "a\0" gives just
  // "a". Empty input gives one empty argument, and testing size first keeps data[size - 1] in
  // bounds.
  if (args.size() < kMaxArgs && (size == 0 || data[size - 1] != 0)) args.push_back(current);

  const app::ParseResult result = app::ParseCommandLine(args);

  // The argv form is what main calls; it must agree.
  std::vector<const char*> argv{"morph-runner"};
  // These pointers borrow from args, which must stay unchanged until the parse below is done. No
  // argument holds a NUL, so c_str() loses nothing.
  for (const std::string& a : args) argv.push_back(a.c_str());
  const app::ParseResult viaArgv = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  // Errors are compared before the early return, so both forms must also fail alike; options are
  // compared only after success.
  FUZZ_CHECK(viaArgv.error == result.error);

  if (!result.ok()) {
    const std::string prefix = "morph-runner: ";
    // Strictly longer, so a bare prefix with no message fails.
    FUZZ_CHECK(result.error.size() > prefix.size());
    FUZZ_CHECK(result.error.compare(0, prefix.size(), prefix) == 0);
    return 0;
  }
  FUZZ_CHECK(Same(viaArgv.options, result.options));
  CheckRanges(result.options);

  // Options that were accepted once must be accepted again in their written form.
  const app::ParseResult again = app::ParseCommandLine(AsFlags(result.options));
  FUZZ_CHECK(again.ok());
  FUZZ_CHECK(Same(again.options, result.options));
  return 0;
}
