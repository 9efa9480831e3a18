// Replay files made to hurt: gigabytes without a newline, a line of millions
// of brackets, devices and FIFOs, a giant screen, a flood of events. Each is
// refused with one line and exit code 2, within a bounded memory, without a
// hang; a FIFO as --record and a data folder's settings are never written.
#include "tests/reliability/Child.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using reliability::Outcome;
using reliability::ReadFile;
using reliability::RunGame;
using reliability::TempFolder;
using reliability::WriteFile;

// What a refused replay may hold beyond one refused at its first small line:
// the longest line allowed (16 MiB) and its copies, not the file.
constexpr long kMaxExtraKb = 48 * 1024;

class HostileReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sanitizer's quarantine keeps freed memory resident; a small one
    // lets the peak show what the reader holds.
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given ? given : "";
    setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "quarantine_size_mb=8").c_str(), 1);
    Outcome rec = RunGame({"--headless", "--frames", "3", "--seed", "1", "--data-dir", (dir_.path() / "d").string(),
                           "--record", (dir_.path() / "good.replay").string()},
                          dir_.path() / "rec", {}, 120);
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    const std::string good = ReadFile(dir_.path() / "good.replay");
    header_ = good.substr(0, good.find('\n') + 1);
  }

  Outcome Replay(const fs::path& file) {
    return RunGame({"--headless", "--replay", file.string()}, dir_.path() / "play", {}, 120);
  }

  TempFolder dir_{"hostile-replay"};
  std::string header_;
};

// Writes `count` pieces after `head` without holding them all; `piece` fills
// one buffer, used again each time, so this process stays small too (a
// child's peak memory counts what its parent held at the fork).
void Stream(const fs::path& file, const std::string& head, const std::function<void(long, std::string&)>& piece,
            long count) {
  std::ofstream out(file, std::ios::binary);
  out << head;
  std::string buffer;
  buffer.reserve(1 << 20);
  for (long i = 0; i < count; ++i) {
    buffer.clear();
    piece(i, buffer);
    out << buffer;
  }
}

// A file of `bytes` that costs no disk: a hole reads as zeros, and has no newline.
void Sparse(const fs::path& file, const std::string& head, off_t bytes) {
  WriteFile(file, head);
  ASSERT_EQ(::truncate(file.c_str(), bytes), 0);
}

TEST_F(HostileReplay, RefusedInOneLineWithinBoundedMemory) {
  const fs::path base = dir_.path() / "base.replay";
  WriteFile(base, "{\"hello\":1}\n");
  const Outcome baseline = Replay(base);
  ASSERT_EQ(baseline.exitCode, 2) << baseline.err;

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string expect;
  };
  const std::string h = header_;
  const Case cases[] = {
      {"3 GB with no newline after the header", [&](const fs::path& f) { Sparse(f, h, 3LL << 30); },
       "line 2: a line too long for a replay"},
      {"3 GB with no newline at all", [&](const fs::path& f) { Sparse(f, "", 3LL << 30); },
       "line 1: a line too long for a replay"},
      {"8 million nested brackets",
       [&](const fs::path& f) {
         Stream(
             f, h, [](long, std::string& b) { b.append(1 << 20, '['); }, 8);
       },
       "line 2: nested too deep"},
      {"a screen of 16384x16384",
       [&](const fs::path& f) { WriteFile(f, h + "{\"f\":1,\"screen\":[16384,16384]}\n{\"end\":5}\n"); },
       "line 2: \"screen\" is larger than an 8K screen"},
      {"5000 events in one frame",
       [&](const fs::path& f) {
         Stream(
             f, h, [](long, std::string& b) { b += "{\"f\":1,\"up\":[1,2]}\n"; }, 5000);
       },
       "line 4098: more than 4096 events in frame 1"},
      // Old readers held every event before they found the damage at the end.
      {"48 MB of good events, then damage",
       [&](const fs::path& f) {
         Stream(
             f, h,
             [](long i, std::string& b) {
               b += "{\"f\":";
               b += std::to_string(1 + i / 4000);
               b += ",\"up\":[1,2]}\n";
             },
             2400000);
         std::ofstream(f, std::ios::app) << "{\"f\":1,\"up\":[1,2]}\n";
       },
       "line 2400002: frame 1 comes after frame 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_.path() / "hostile.replay";
    c.make(file);
    Outcome o = Replay(file);
    fs::remove(file);
    EXPECT_EQ(o.exitCode, 2) << o.err;
    const auto lines = reliability::Lines(o.err);
    ASSERT_EQ(lines.size(), 1u) << o.err;
    EXPECT_NE(lines[0].find("morph-runner: " + file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    EXPECT_LT(o.peakRssKb, baseline.peakRssKb + kMaxExtraKb)
        << "held " << (o.peakRssKb - baseline.peakRssKb) / 1024 << " MB more than a tiny refused file";
  }
}

// What is not a regular file is refused before it is opened: a device never
// ends, a FIFO would wait for a writer (or, as --record, for a reader).
TEST_F(HostileReplay, SpecialFilesAreRefusedWithoutAHang) {
  const fs::path fifo = dir_.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const fs::path link = dir_.path() / "zero-link";
  fs::create_symlink("/dev/zero", link);
  for (const fs::path& file : {fs::path("/dev/zero"), fifo, link}) {
    SCOPED_TRACE(file.string());
    Outcome o = Replay(file);
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_EQ(o.err, "morph-runner: cannot open the replay " + file.string() + " (it is not a regular file)\n");
  }
  Outcome rec =
      RunGame({"--headless", "--frames", "3", "--data-dir", (dir_.path() / "r").string(), "--record", fifo.string()},
              dir_.path() / "rec-fifo", {}, 60);
  EXPECT_EQ(rec.exitCode, 2) << rec.err;
  EXPECT_EQ(reliability::LinesWith(rec.err, {"morph-runner: cannot write the recording to " + fifo.string() +
                                             " (it is not a regular file)"})
                .size(),
            1u)
      << rec.err;
}

// A replay starts from the save and settings it recorded: a data folder that
// has either of its own is refused, and left as it was.
TEST_F(HostileReplay, ADataFolderWithSettingsIsNotWrittenOver) {
  const fs::path data = dir_.path() / "mine";
  fs::create_directories(data);
  WriteFile(data / "settings.json", "{\"soundVolume\": 0.25}\n");
  Outcome o = RunGame({"--headless", "--replay", (dir_.path() / "good.replay").string(), "--data-dir", data.string()},
                      dir_.path() / "play", {}, 60);
  EXPECT_EQ(o.exitCode, 2) << o.err;
  EXPECT_EQ(reliability::Lines(o.err).size(), 1u) << o.err;
  EXPECT_NE(o.err.find("without a prefs.json or settings.json"), std::string::npos) << o.err;
  EXPECT_EQ(ReadFile(data / "settings.json"), "{\"soundVolume\": 0.25}\n");
}

}  // namespace
