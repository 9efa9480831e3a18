/*
 * Walks the argument list once, left to right, and fills an Options, stopping at the first word it
 * cannot accept. Switches without a value and --autoplay are handled inside the loop; other flags
 * are looked up in a table whose handlers check the text with the strict number parsers and store
 * it only when it is good. Rules that involve two flags wait until the loop is over, so the order
 * of flags does not matter to them. The usage text is separate from the table, so a change to a
 * flag has to be made in both.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#ifndef MR_VERSION
#error "MR_VERSION must be defined by the build"
#endif

namespace app {

const char* ToString(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::Off: return "off";
    case AutoplayMode::Best: return "best";
    case AutoplayMode::Idle: return "idle";
    case AutoplayMode::Random: return "random";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // still warn when a new mode lacks a name.
  return "off";
}

namespace {

constexpr const char* kPrefix = "morph-runner: ";

// Whole-string integer parse; no sign, spaces or trailing junk.
template <class T>
std::optional<T> ParseInteger(std::string_view text, T min, T max) {
  // from_chars would accept a leading minus, so "-0" has to be turned away here.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The range is checked in the wide type, before the cast. For --seed, 4294967296 is refused here
  // instead of wrapping round to 0.
  if (value < static_cast<long long>(min) || value > static_cast<long long>(max)) return std::nullopt;
  return static_cast<T>(value);
}

// Parses the whole text as a decimal number between min and max, with min itself refused when
// minExclusive is set. Overflow is an error but underflow is not: a positive number too small to
// represent becomes the smallest float above min, so "above 0" stays true after narrowing.
std::optional<float> ParseFloat(std::string_view text, float min, float max, bool minExclusive) {
  if (text.empty() || text.front() == '+') return std::nullopt;
  // Read as a double: a tiny value such as 1e-50 is in range, not an error.
  double value = 0.0;
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // This libc++ (the web build's) has no from_chars for floating point.
  if (std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise.
  std::string copy(text);
  char* stop = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would be
  // mistaken for a new one.
  errno = 0;
  value = std::strtod(copy.c_str(), &stop);
  if (stop != copy.c_str() + copy.size()) return std::nullopt;
  if (errno == ERANGE) {
    // Too large, or so small that even a double has no room for it.
    if (std::isinf(value) || text.front() == '-') return std::nullopt;
    value = std::numeric_limits<double>::denorm_min();
  } else if (!std::isfinite(value)) {
    return std::nullopt;
  }
#else
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range && end == text.data() + text.size()) {
    // Too large, or so small that even a double has no room for it.
    const double rough = std::strtod(std::string(text).c_str(), nullptr);
    // from_chars reports overflow and underflow with the same code and leaves value alone; strtod
    // tells them apart. "1e400" becomes infinity and is refused, "1e-400" goes on as a tiny
    // positive number, and "-1e-400" is refused because it lies below zero.
    if (std::isinf(rough) || text.front() == '-') return std::nullopt;
    // The words "inf" and "nan" parse without error, hence the isfinite test. A NaN would
    // otherwise pass the range check below, since every comparison with it is false.
    value = std::numeric_limits<double>::denorm_min();
  } else if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
#endif
  if (value < min || value > max || (minExclusive && value <= min)) return std::nullopt;
  float narrow = static_cast<float>(value);
  // Above the bound but too small for a float: the smallest one, not the bound.
  if (value > 0.0 && narrow <= min) narrow = std::nextafter(min, max);
  return narrow;
}

// A word that is itself a flag is never taken as a flag's value.
bool IsFlag(const std::string& word) { return word == "-h" || (word.size() > 2 && word.compare(0, 2, "--") == 0); }

// "off" is not accepted, although ToString can produce it; the caller turns the empty result into
// its error line.
std::optional<AutoplayMode> ParseAutoplay(std::string_view text) {
  if (text == "best") return AutoplayMode::Best;
  if (text == "idle") return AutoplayMode::Idle;
  if (text == "random") return AutoplayMode::Random;
  return std::nullopt;
}

// A flag that takes a value returns an error text (without the prefix) or "".
using ValueHandler = std::function<std::string(const std::string& flag, const std::string& value, Options& options)>;

// The quotes keep an empty value visible: "--levels=" gives "--levels expects a positive integer,
// got ''".
std::string Expects(const std::string& flag, const char* what, const std::string& value) {
  return flag + " expects " + what + ", got '" + value + "'";
}

constexpr int kMaxWindowSide = 16384;

struct ValueFlag {
  const char* name;
  ValueHandler handle;
};

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
// A handler writes to the options only after its value has passed, and a repeated flag overwrites
// the earlier value, except --screenshot, which adds to a list.
const std::vector<ValueFlag>& ValueFlags() {
  static const std::vector<ValueFlag> flags = {
      {"--levels",
       [](const std::string& f, const std::string& v, Options& o) {
         auto n = ParseInteger<int>(v, 1, std::numeric_limits<int>::max());
         if (!n) return Expects(f, "a positive integer", v);
         o.levels = *n;
         return std::string();
       }},
      {"--frames",
       [](const std::string& f, const std::string& v, Options& o) {
         auto n = ParseInteger<long>(v, 1, std::numeric_limits<long>::max());
         if (!n) return Expects(f, "a positive integer", v);
         o.frames = *n;
         return std::string();
       }},
      {"--seed",
       [](const std::string& f, const std::string& v, Options& o) {
         auto n = ParseInteger<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max());
         if (!n) return Expects(f, "an integer from 0 to 4294967295", v);
         o.seed = *n;
         return std::string();
       }},
      {"--data-dir",
       [](const std::string& f, const std::string& v, Options& o) {
         if (v.empty()) return Expects(f, "a folder", v);
         o.dataDir = v;
         return std::string();
       }},
      {"--report",
       [](const std::string& f, const std::string& v, Options& o) {
         if (v.empty()) return Expects(f, "a file or '-'", v);
         o.report = v;
         return std::string();
       }},
      {"--screenshot",
       [](const std::string& f, const std::string& v, Options& o) {
         const char* what = "FRAME:PATH with a frame number of 1 or more";
         // The first colon splits the value, so the path may hold more: "10:C:/a.png" is frame 10
         // and path "C:/a.png".
         size_t colon = v.find(':');
         if (colon == std::string::npos || colon + 1 == v.size()) return Expects(f, what, v);
         auto frame = ParseInteger<long>(std::string_view(v).substr(0, colon), 1, std::numeric_limits<long>::max());
         if (!frame) return Expects(f, what, v);
         o.screenshots.push_back({*frame, v.substr(colon + 1)});
         return std::string();
       }},
      {"--window",
       [](const std::string& f, const std::string& v, Options& o) {
         const char* what = "WIDTHxHEIGHT such as 540x960";
         // Splits at the first lower-case x. "540x960x2" leaves "960x2" as the height, which the
         // integer parser refuses.
         size_t x = v.find('x');
         if (x == std::string::npos) return Expects(f, what, v);
         auto w = ParseInteger<int>(std::string_view(v).substr(0, x), 1, kMaxWindowSide);
         auto h = ParseInteger<int>(std::string_view(v).substr(x + 1), 1, kMaxWindowSide);
         if (!w || !h) return Expects(f, what, v);
         o.windowWidth = *w;
         o.windowHeight = *h;
         return std::string();
       }},
      {"--scene",
       [](const std::string& f, const std::string& v, Options& o) {
         if (v != "game" && v != "ad-test" && v != "native-test") {
           return Expects(f, "game, ad-test or native-test", v);
         }
         o.scene = v;
         return std::string();
       }},
      {"--record",
       [](const std::string& f, const std::string& v, Options& o) {
         if (v.empty()) return Expects(f, "a file", v);
         o.record = v;
         return std::string();
       }},
      {"--replay",
       [](const std::string& f, const std::string& v, Options& o) {
         if (v.empty()) return Expects(f, "a file", v);
         o.replay = v;
         return std::string();
       }},
      {"--ad-fill",
       [](const std::string& f, const std::string& v, Options& o) {
         auto x = ParseFloat(v, 0.0f, 1.0f, false);
         if (!x) return Expects(f, "a number from 0 to 1", v);
         o.adFill = *x;
         return std::string();
       }},
      {"--ad-fail",
       [](const std::string& f, const std::string& v, Options& o) {
         auto x = ParseFloat(v, 0.0f, 1.0f, false);
         if (!x) return Expects(f, "a number from 0 to 1", v);
         o.adFail = *x;
         return std::string();
       }},
      {"--ad-silent",
       [](const std::string& f, const std::string& v, Options& o) {
         auto x = ParseFloat(v, 0.0f, 1.0f, false);
         if (!x) return Expects(f, "a number from 0 to 1", v);
         o.adSilent = *x;
         return std::string();
       }},
      {"--ad-latency",
       [](const std::string& f, const std::string& v, Options& o) {
         auto x = ParseFloat(v, 0.0f, 3600.0f, false);
         if (!x) return Expects(f, "a number of seconds from 0 to 3600", v);
         o.adLatency = *x;
         return std::string();
       }},
      {"--ad-video",
       [](const std::string& f, const std::string& v, Options& o) {
         // The lower bound is exclusive: "0" is refused, while "1e-60" is stored as the smallest
         // float above 0.
         auto x = ParseFloat(v, 0.0f, kMaxAdVideoSeconds, true);
         if (!x)
           return Expects(f, "a number of seconds above 0, at most 150 (the longest video a run can wait for)", v);
         o.adVideo = *x;
         return std::string();
       }},
  };
  return flags;
}

}  // namespace

// On failure the returned options hold whatever was parsed before the bad word, so check ok()
// before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  o.commandLine = !args.empty();
  auto fail = [&result](const std::string& text) {
    result.error = kPrefix + text;
    return result;
  };

  // A replay takes everything that shapes the run from its file.
  std::string shaping;
  // The last test matches the prefix, so a new --ad- flag is covered without being listed. Flags
  // left out, such as --headless, --data-dir and --report, may be combined with --replay.
  auto shapes = [](const std::string& flag) {
    return flag == "--autoplay" || flag == "--levels" || flag == "--frames" || flag == "--seed" || flag == "--window" ||
           flag == "--scene" || flag == "--record" || flag.rfind("--ad-", 0) == 0;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare "--" is too short to be a flag and ends up in the error below.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg == "-h") {
        o.help = true;
        continue;
      }
      return fail("unexpected argument '" + arg + "' (try --help)");
    }
    size_t eq = arg.find('=');
    std::string flag = arg.substr(0, eq);
    // Only the first such flag is kept, to be named in the --replay error after the loop.
    if (shaping.empty() && shapes(flag)) shaping = flag;
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--data-dir=a=b" gives "a=b". "--report=" gives an empty
    // value, not a missing one, and its handler refuses it.
    if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);

    // Flags without a value.
    bool* toggle = flag == "--headless"  ? &o.headless
                   : flag == "--help"    ? &o.help
                   : flag == "--version" ? &o.version
                   : flag == "--unpaced" ? &o.unpaced
                                         : nullptr;
    if (toggle) {
      if (inlineValue) return fail(flag + " takes no value, got '" + *inlineValue + "'");
      *toggle = true;
      continue;
    }

    // The mode is optional; a following word is taken only if it is not a flag.
    if (flag == "--autoplay") {
      std::optional<std::string> mode = inlineValue;
      // "--autoplay idle" consumes both words. In "--autoplay -h" the second word stays for the
      // next pass, because anything starting with a dash is left alone here.
      if (!mode && i + 1 < args.size() && !IsFlag(args[i + 1]) && args[i + 1].rfind("-", 0) != 0) mode = args[++i];
      if (!mode) {
        o.autoplay = AutoplayMode::Best;
        continue;
      }
      auto parsed = ParseAutoplay(*mode);
      if (!parsed) return fail(Expects(flag, "best, idle or random", *mode));
      o.autoplay = *parsed;
      continue;
    }

    const ValueFlag* known = nullptr;
    for (const ValueFlag& candidate : ValueFlags()) {
      if (flag == candidate.name) known = &candidate;
    }
    if (!known) return fail("unknown flag '" + flag + "' (try --help)");

    std::string value;
    if (inlineValue) {
      // A joined value skips the IsFlag test, so "--record=--odd" can name a file that looks like
      // a flag.
      value = *inlineValue;
    } else if (i + 1 < args.size() && !IsFlag(args[i + 1])) {
      // Advancing i keeps the value from being read again as an argument. A single dash is no
      // flag, so "--report -" works, and "--seed -5" reaches the handler, which names the bad
      // number.
      value = args[++i];
    } else if (i + 1 < args.size()) {
      return fail(flag + " needs a value, not the flag '" + args[i + 1] + "' (use " + flag +
                  "=VALUE for a value like that)");
    } else {
      return fail(flag + " needs a value (try --help)");
    }
    std::string error = known->handle(flag, value, o);
    if (!error.empty()) return fail(error);
  }

  // "--seed 3 --replay run" fails with "drop --seed", in either order. A request for help or the
  // version is let through despite the conflict.
  if (!o.replay.empty() && !shaping.empty() && !o.help && !o.version) {
    return fail("--replay takes the run's flags from its file; drop " + shaping);
  }
  if (o.headless && !o.screenshots.empty() && !o.help && !o.version) {
    return fail("--screenshot needs a window and cannot be used with --headless");
  }
  return result;
}

// Starts at 1 to leave out the program name; an argc of 0 or 1 gives an empty list.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

// The two literals are joined at compile time, so MR_VERSION must be defined as a quoted string.
std::string VersionText() { return "morph-runner " MR_VERSION; }

// The raw string starts right after the parenthesis, so no blank line is printed first. Limits and
// defaults are typed in by hand: the 150 seconds for --ad-video also stands in that flag's error
// text, and both must follow kMaxAdVideoSeconds.
std::string UsageText() {
  return R"(Usage: morph-runner [options]

Opens the game in a window. Options:
  --headless              run without a window, with a fixed frame time
  --autoplay[=MODE]       let the built-in player play: best (default), idle, random
  --levels N              stop after N levels
  --frames N              stop after N frames
  --seed N                seed the random generator (0 to 4294967295)
  --data-dir DIR          keep preferences, settings and logs in DIR
  --report FILE|-         write a JSON run report to FILE, or to standard output
  --screenshot FRAME:PATH save a PNG after frame FRAME (may repeat; needs a window)
  --window WxH            window size in pixels (default 540x960; F11 toggles fullscreen)
  --unpaced               draw window frames back to back, without vsync (for timing)
  --scene NAME            game (default), ad-test or native-test
  --record FILE           write the run's seed, flags and every input to FILE
  --replay FILE           play a recorded run back (headless or in the window)
  --ad-fill F             share of ad requests that are filled, 0 to 1
  --ad-latency SECONDS    delay before the ad network answers
  --ad-fail F             share of ad requests that fail, 0 to 1
  --ad-silent F           share of ad requests that never answer, 0 to 1
  --ad-video SECONDS      length of a rewarded video (at most 150)
  --help                  show this text
  --version               show the version

Values may follow the flag or be joined with '=' (--levels=3).
The data folder defaults to $XDG_DATA_HOME/morph-runner, else ~/.local/share/morph-runner;
settings.json there overrides compiled-in settings, and flags override both.
In the window: drag up or down to shape the body, Esc pauses (and resumes from the
pause card), P saves a screenshot into the data folder's ScreenShot folder, F11
toggles fullscreen; close the window to quit (the game saves first).
Exit codes: 0 done, 1 could not start or could not save, 2 bad command line or replay
file (also one cut short, after playing it), 3 an autoplayed run stopped making progress.
)";
}

}  // namespace app
