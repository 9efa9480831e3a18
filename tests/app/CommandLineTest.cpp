/*
 * Checks how command-line words become an Options value or a one-line error, without starting the
 * game. ParseCommandLine is called directly and returns a ParseResult, whose ok() is looked at
 * before the options are trusted. Two tables carry most of the work: one pairs a command line with
 * a condition on the parsed options, the other pairs it with the exact error text. Split turns
 * their strings into the argument list, while one separate test goes through the argc/argv form.
 * The usage and version texts are checked last.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace app {
namespace {

// Cuts a line at spaces only, with no quoting, so a table row cannot express an argument that
// contains a space. "--frames=" stays one word, which is how the rows with an empty value reach
// the parser.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> args;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      // An empty word is dropped, so leading or doubled spaces do not produce empty arguments.
      if (!word.empty()) args.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no space after it to push it, so it is added here.
  if (!word.empty()) args.push_back(word);
  return args;
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
  ParseResult r = ParseCommandLine({});
  ASSERT_TRUE(r.ok()) << r.error;
  const Options& o = r.options;
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.autoplay, AutoplayMode::Off);
  // For an optional such as adFill this asks whether a value is present, not whether it is
  // nonzero: a default of 0 would fail here too.
  EXPECT_FALSE(o.levels || o.frames || o.seed || o.adFill || o.adLatency || o.adFail || o.adSilent || o.adVideo);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_EQ(o.scene, "game");
  EXPECT_TRUE(o.dataDir.empty());
  EXPECT_TRUE(o.report.empty());
  EXPECT_TRUE(o.screenshots.empty());
}

// One accepted command line and the condition its options must meet. A function per row lets a
// single table check fields of different types.
struct Good {
  const char* line;
  std::function<bool(const Options&)> holds;
};

// Rows cover both "--flag value" and "--flag=value". The value of --autoplay may be left out: a
// following "--headless" is read as the next flag and the mode becomes Best. A repeated --levels
// keeps the last value, while repeated --screenshot flags add up. The 1e-50 rows are below what a
// float can hold: --ad-fill may end as 0, but --ad-video must stay above 0 because 0 is outside
// its range.
TEST(CommandLine, GoodForms) {
  const Good cases[] = {
      {"--headless", [](const Options& o) { return o.headless; }},
      {"--autoplay", [](const Options& o) { return o.autoplay == AutoplayMode::Best; }},
      {"--autoplay=idle", [](const Options& o) { return o.autoplay == AutoplayMode::Idle; }},
      {"--autoplay random", [](const Options& o) { return o.autoplay == AutoplayMode::Random; }},
      {"--autoplay --headless", [](const Options& o) { return o.autoplay == AutoplayMode::Best && o.headless; }},
      {"--levels 3", [](const Options& o) { return o.levels == 3; }},
      {"--levels=12", [](const Options& o) { return o.levels == 12; }},
      {"--frames 600", [](const Options& o) { return o.frames == 600L; }},
      {"--seed 0", [](const Options& o) { return o.seed == 0u; }},
      {"--seed=4294967295", [](const Options& o) { return o.seed == 4294967295u; }},
      {"--data-dir /tmp/x", [](const Options& o) { return o.dataDir == "/tmp/x"; }},
      {"--data-dir=/tmp/a=b", [](const Options& o) { return o.dataDir == "/tmp/a=b"; }},
      {"--report -", [](const Options& o) { return o.report == "-"; }},
      {"--report=out.json", [](const Options& o) { return o.report == "out.json"; }},
      {"--screenshot 10:a.png --screenshot=20:/tmp/b:c.png",
       [](const Options& o) {
         // The frame number ends at the first colon and later ones belong to the path, so
         // "20:/tmp/b:c.png" gives frame 20 and "/tmp/b:c.png". Comparing whole vectors also fixes
         // the order and the number of requests.
         return o.screenshots == std::vector<ScreenshotRequest>{{10, "a.png"}, {20, "/tmp/b:c.png"}};
       }},
      {"--window 720x1280", [](const Options& o) { return o.windowWidth == 720 && o.windowHeight == 1280; }},
      {"--unpaced", [](const Options& o) { return o.unpaced; }},
      {"--scene ad-test", [](const Options& o) { return o.scene == "ad-test"; }},
      {"--scene=native-test", [](const Options& o) { return o.scene == "native-test"; }},
      {"--ad-fill 0.25 --ad-fail=1 --ad-silent 0",
       [](const Options& o) { return o.adFill == 0.25f && o.adFail == 1.0f && o.adSilent == 0.0f; }},
      {"--ad-latency 0 --ad-video=2.5", [](const Options& o) { return o.adLatency == 0.0f && o.adVideo == 2.5f; }},
      {"--help", [](const Options& o) { return o.help; }},
      {"-h", [](const Options& o) { return o.help; }},
      {"--version", [](const Options& o) { return o.version; }},
      {"--levels 1 --levels 5", [](const Options& o) { return o.levels == 5; }},
      // Small values in range are values, not errors.
      {"--ad-fill 1e-50", [](const Options& o) { return o.adFill && *o.adFill >= 0.0f && *o.adFill < 1e-30f; }},
      {"--ad-video 1e-50", [](const Options& o) { return o.adVideo && *o.adVideo > 0.0f; }},
      {"--ad-latency=0.000001", [](const Options& o) { return o.adLatency && *o.adLatency > 0.0f; }},
      // A value that looks like a flag is still a value when joined with '='.
      {"--data-dir=--headless", [](const Options& o) { return o.dataDir == "--headless" && !o.headless; }},
      {"--report - --headless", [](const Options& o) { return o.report == "-" && o.headless; }},
      {"--record run.replay --seed 3",
       [](const Options& o) { return o.record == "run.replay" && o.seed == 3u && o.replay.empty(); }},
      // A replay may say where its report goes, where it runs, and whether in a window.
      {"--replay=run.replay --headless --report - --data-dir /tmp/r",
       [](const Options& o) {
         return o.replay == "run.replay" && o.headless && o.report == "-" && o.dataDir == "/tmp/r";
       }},
  };
  for (const Good& c : cases) {
    ParseResult r = ParseCommandLine(Split(c.line));
    EXPECT_TRUE(r.ok()) << c.line << ": " << r.error;
    // Testing ok() first keeps the condition from running on the options of a failed parse. Both
    // checks are EXPECT, so one bad row does not hide the rows after it.
    EXPECT_TRUE(r.ok() && c.holds(r.options)) << c.line;
  }
}

// One refused command line and its complete message, including the program name but no line end.
struct Bad {
  const char* line;
  const char* error;
};

// A leading dash alone does not make a word a flag: "-3" and "-0.1" are taken as values and
// refused for their range, while "-h" and "--headless" are refused as flags standing where a value
// belongs. Clashes between flags must be found in either order, as the two rows with --headless
// and --screenshot show. The seed rows mark the 32-bit edge: 4294967295 is accepted in the table
// above, 4294967296 is refused here.
TEST(CommandLine, BadFormsGiveOneClearLine) {
  const Bad cases[] = {
      {"--levels x", "morph-runner: --levels expects a positive integer, got 'x'"},
      {"--levels=0", "morph-runner: --levels expects a positive integer, got '0'"},
      {"--levels -3", "morph-runner: --levels expects a positive integer, got '-3'"},
      {"--levels 3.5", "morph-runner: --levels expects a positive integer, got '3.5'"},
      {"--levels 99999999999", "morph-runner: --levels expects a positive integer, got '99999999999'"},
      {"--levels", "morph-runner: --levels needs a value (try --help)"},
      {"--frames=", "morph-runner: --frames expects a positive integer, got ''"},
      {"--seed 4294967296", "morph-runner: --seed expects an integer from 0 to 4294967295, got '4294967296'"},
      {"--autoplay=fast", "morph-runner: --autoplay expects best, idle or random, got 'fast'"},
      {"--autoplay fast", "morph-runner: --autoplay expects best, idle or random, got 'fast'"},
      {"--headless=yes", "morph-runner: --headless takes no value, got 'yes'"},
      {"--window 540", "morph-runner: --window expects WIDTHxHEIGHT such as 540x960, got '540'"},
      {"--window 0x960", "morph-runner: --window expects WIDTHxHEIGHT such as 540x960, got '0x960'"},
      {"--window 540x", "morph-runner: --window expects WIDTHxHEIGHT such as 540x960, got '540x'"},
      {"--scene menu", "morph-runner: --scene expects game, ad-test or native-test, got 'menu'"},
      {"--ad-fill 1.5", "morph-runner: --ad-fill expects a number from 0 to 1, got '1.5'"},
      {"--ad-fail nan", "morph-runner: --ad-fail expects a number from 0 to 1, got 'nan'"},
      {"--ad-silent -0.1", "morph-runner: --ad-silent expects a number from 0 to 1, got '-0.1'"},
      {"--ad-latency -1", "morph-runner: --ad-latency expects a number of seconds from 0 to 3600, got '-1'"},
      {"--ad-video 0",
       "morph-runner: --ad-video expects a number of seconds above 0, at most 150 (the longest video a run can wait "
       "for), got '0'"},
      {"--ad-video 3600",
       "morph-runner: --ad-video expects a number of seconds above 0, at most 150 (the longest video a run can wait "
       "for), got '3600'"},
      {"--screenshot 10", "morph-runner: --screenshot expects FRAME:PATH with a frame number of 1 or more, got '10'"},
      {"--screenshot x:a.png",
       "morph-runner: --screenshot expects FRAME:PATH with a frame number of 1 or more, got 'x:a.png'"},
      {"--screenshot 5:", "morph-runner: --screenshot expects FRAME:PATH with a frame number of 1 or more, got '5:'"},
      {"--report=", "morph-runner: --report expects a file or '-', got ''"},
      {"--data-dir=", "morph-runner: --data-dir expects a folder, got ''"},
      // The next word is a flag, not a value.
      {"--data-dir --headless",
       "morph-runner: --data-dir needs a value, not the flag '--headless' (use --data-dir=VALUE for a value like "
       "that)"},
      {"--report --levels 3",
       "morph-runner: --report needs a value, not the flag '--levels' (use --report=VALUE for a value like that)"},
      {"--seed -h", "morph-runner: --seed needs a value, not the flag '-h' (use --seed=VALUE for a value like that)"},
      {"--ad-fill -1e-50", "morph-runner: --ad-fill expects a number from 0 to 1, got '-1e-50'"},
      {"--ad-latency 1e400", "morph-runner: --ad-latency expects a number of seconds from 0 to 3600, got '1e400'"},
      {"--fly", "morph-runner: unknown flag '--fly' (try --help)"},
      {"--fly=high", "morph-runner: unknown flag '--fly' (try --help)"},
      {"levels", "morph-runner: unexpected argument 'levels' (try --help)"},
      {"--data-dir /tmp/x y", "morph-runner: unexpected argument 'y' (try --help)"},
      {"--headless --screenshot 10:a.png",
       "morph-runner: --screenshot needs a window and cannot be used with --headless"},
      {"--screenshot 10:a.png --headless",
       "morph-runner: --screenshot needs a window and cannot be used with --headless"},
      {"--record=", "morph-runner: --record expects a file, got ''"},
      {"--replay", "morph-runner: --replay needs a value (try --help)"},
      // The run's seed, limits, play and ad network come from the replay file.
      {"--replay r --seed 3", "morph-runner: --replay takes the run's flags from its file; drop --seed"},
      {"--autoplay --replay r", "morph-runner: --replay takes the run's flags from its file; drop --autoplay"},
      {"--replay r --ad-fill=0.5", "morph-runner: --replay takes the run's flags from its file; drop --ad-fill"},
      {"--replay r --record s", "morph-runner: --replay takes the run's flags from its file; drop --record"},
  };
  for (const Bad& c : cases) {
    ParseResult r = ParseCommandLine(Split(c.line));
    // The whole text is compared, so rewording a message in the parser means changing its row here
    // as well.
    EXPECT_EQ(r.error, c.error) << c.line;
    // The message carries no line end of its own; the binary's tests expect exactly one on stderr
    // after it.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.line;
  }
}

TEST(CommandLine, ArgvFormSkipsTheProgramName) {
  // The count of 4 passed below includes the program name. The array has no null pointer after its
  // last word, so the parser must stop at the count and not look for an end marker.
  const char* argv[] = {"morph-runner", "--frames", "7", "--headless"};
  ParseResult r = ParseCommandLine(4, argv);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.frames, 7L);
  EXPECT_TRUE(r.options.headless);
}

// The list is kept by hand: a new flag is only checked once it is added here. It is a plain
// substring search, so it proves that the name appears, not that its description is right.
TEST(CommandLine, UsageNamesEveryFlag) {
  std::string usage = UsageText();
  for (const char* flag :
       {"--headless",   "--autoplay", "--levels",  "--frames", "--seed",    "--data-dir",   "--report",
        "--screenshot", "--window",   "--unpaced", "--scene",  "--ad-fill", "--ad-latency", "--ad-fail",
        "--ad-silent",  "--ad-video", "--record",  "--replay", "--help",    "--version"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
  // Searching backwards from position 0 can only match at the very start, so this is a prefix test
  // that leaves the version itself open.
  EXPECT_EQ(VersionText().rfind("morph-runner ", 0), 0u);
}

}  // namespace
}  // namespace app
