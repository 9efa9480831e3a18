// The replay file: what is written reads back the same, to the last bit of
// every float, and a file from another version or a damaged one is refused
// with one line that says where and why.
#include "app/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

namespace {

using replay::Event;
using replay::Header;
using replay::Parse;

namespace fs = std::filesystem;

// Serves both as the version written in the header and as the one the reader is told it is; the
// two must match or the header is refused.
constexpr const char* kVersion = "9.8.7";

// A header with values that are easy to lose: the largest 32-bit unsigned seed, a frame time with
// no exact binary form, two absent optionals, and prefs whose newlines and quotes must be escaped
// for the header to stay on one line.
Header SomeHeader() {
  Header h;
  h.game = kVersion;
  h.seed = 4294967295u;
  h.headless = false;
  h.autoplay = "random";
  h.levels = 12;
  h.frames = std::nullopt;
  h.scene = "game";
  h.frameTime = 1.0f / 60.0f;
  // The five numbers all differ, so two fields swapped in writing or reading would show.
  h.ads = {0.5f, 2.5f, 0.3f, 0.1f, 7.25f, false};
  h.prefs = std::string("{\n  \"PLAYER_COIN\": 12,\n  \"quote\": \"\\\"\"\n}\n");
  h.settings = std::nullopt;
  return h;
}

// The meaning of the arguments depends on the kind: x and y are a point or a screen size, x alone
// is a frame time, and down is a key's state or whether a pause begins.
Event Make(long frame, Event::Kind kind, float x = 0, float y = 0, int key = 0, bool down = false) {
  Event e;
  e.frame = frame;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.key = key;
  e.down = down;
  return e;
}

// Ends every line with a newline, so a caller can append a last line without one to imitate a run
// cut short.
std::string Text(const Header& h, const std::vector<std::string>& lines) {
  std::string text = replay::HeaderLine(h) + "\n";
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The name given here opens the error text, which is why expected messages start with
// "run.replay".
replay::ReadResult ParseText(const std::string& text) {
  std::istringstream in(text);
  return Parse(in, "run.replay", kVersion);
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  const fs::path file = fs::temp_directory_path() / ("mr-replay-file-" + std::to_string(getpid()));
  const Header h = SomeHeader();
  // Frames may repeat but not go back. The three events of frame 3 also check that order within a
  // frame is kept, and 1/3 and 7e-5 lose bits if written with too few digits.
  const std::vector<Event> events = {
      Make(1, Event::Kind::Screen, 1080, 1920),   Make(1, Event::Kind::FrameTime, 0.0171234f),
      Make(3, Event::Kind::Down, 0.1f, 1919.99f), Make(3, Event::Kind::Move, 1.0f / 3.0f, 7e-5f),
      Make(3, Event::Kind::Up, 540.0f, 595.2f),   Make(90, Event::Kind::Key, 0, 0, 1, true),
      Make(91, Event::Kind::Key, 0, 0, 1, false), Make(200, Event::Kind::Pause, 0, 0, 0, true),
      Make(260, Event::Kind::Screen, 960, 540),
  };
  {
    // The inner block ends the writer's life before the file is read back. Open returns an empty
    // string on success, otherwise the reason.
    replay::Writer w;
    ASSERT_EQ(w.Open(file, h), "");
    for (const Event& e : events) w.Add(e);
    // The end must not lie before the last event, here frame 260, or the reader refuses the file.
    w.End(300);
  }
  replay::ReadResult read = replay::Read(file, kVersion);
  // Removed before the assertions, so a failed read leaves nothing behind.
  fs::remove(file);
  ASSERT_TRUE(read.recording) << read.error;
  const Header& r = read.recording->header;
  EXPECT_EQ(r.game, h.game);
  EXPECT_EQ(r.seed, h.seed);
  EXPECT_EQ(r.headless, h.headless);
  EXPECT_EQ(r.autoplay, h.autoplay);
  EXPECT_EQ(r.levels, h.levels);
  EXPECT_EQ(r.frames, h.frames);
  EXPECT_EQ(r.frameTime, h.frameTime);  // bit for bit: a replay's frames take exactly this
  EXPECT_EQ(r.ads.fill, h.ads.fill);
  EXPECT_EQ(r.ads.latency, h.ads.latency);
  EXPECT_EQ(r.ads.fail, h.ads.fail);
  EXPECT_EQ(r.ads.silent, h.ads.silent);
  EXPECT_EQ(r.ads.video, h.ads.video);
  EXPECT_EQ(r.ads.autoClose, h.ads.autoClose);
  EXPECT_EQ(r.prefs, h.prefs);
  EXPECT_EQ(r.settings, h.settings);
  EXPECT_EQ(read.recording->endFrames, 300);
  // Stops the test on a mismatch, because the loop below indexes the events read by the count of
  // those written.
  ASSERT_EQ(read.recording->events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& a = events[i];
    const Event& b = read.recording->events[i];
    EXPECT_EQ(b.frame, a.frame) << i;
    EXPECT_EQ(b.kind, a.kind) << i;
    // Exact comparison on purpose: EXPECT_FLOAT_EQ would let the last bits differ.
    EXPECT_EQ(b.x, a.x) << i;
    EXPECT_EQ(b.y, a.y) << i;
    EXPECT_EQ(b.key, a.key) << i;
    EXPECT_EQ(b.down, a.down) << i;
  }
}

TEST(ReplayFile, ARunCutShortHasNoEndButReads) {
  auto read = ParseText(Text(SomeHeader(), {R"({"f":1,"screen":[1080,1920]})", R"({"f":5,"down":[1,2]})"}));
  ASSERT_TRUE(read.recording) << read.error;
  // An empty endFrames is how a caller tells a run cut short from one that ended properly.
  EXPECT_FALSE(read.recording->endFrames);
  EXPECT_EQ(read.recording->events.size(), 2u);
  // Cut in the middle of its last line (a full disk, a kill): read to the line before.
  read = ParseText(Text(SomeHeader(), {R"({"f":1,"screen":[1080,1920]})"}) + R"({"f":3,"down":[1,)");
  ASSERT_TRUE(read.recording) << read.error;
  // The broken third line is dropped without an error only because no newline follows it; the same
  // kind of damage with a newline and more lines after it is refused as "not JSON" in the next
  // test.
  EXPECT_FALSE(read.recording->endFrames);
  EXPECT_EQ(read.recording->events.size(), 1u);
  // A whole last line without its newline is still a line.
  read = ParseText(Text(SomeHeader(), {R"({"f":1,"screen":[1080,1920]})"}) + R"({"end":9})");
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(read.recording->endFrames, 9);
}

TEST(ReplayFile, AnotherVersionOrADamagedFileIsRefusedWithWhereAndWhy) {
  Header other = SomeHeader();
  other.game = "1.0.0";
  std::string future = replay::HeaderLine(SomeHeader());
  // Replaces exactly the 11 characters of "version":1 with its quotes, so it relies on the header
  // being written without a space after the colon. If the text were not found, replace would
  // throw.
  future.replace(future.find("\"version\":1"), 11, "\"version\":2");
  std::string noSeed = replay::HeaderLine(SomeHeader());
  // Misspells the key and leaves its value, so the header is still valid JSON and only the missing
  // seed can be the reason for refusal.
  noSeed.replace(noSeed.find("\"seed\""), 6, "\"sead\"");
  const std::string good = replay::HeaderLine(SomeHeader()) + "\n";

  struct Case {
    const char* what;
    std::string text;
    std::string expect;  // a part of the one line
  };
  const std::vector<Case> cases = {
      {"empty", "", "run.replay: empty"},
      {"not a replay", "{\"hello\":1}\n", "run.replay line 1: not a morph-runner replay"},
      {"not JSON", "\x89PNG\r\n", "run.replay line 1: not JSON"},
      {"another game version", replay::HeaderLine(other) + "\n", "recorded by morph-runner 1.0.0; this is 9.8.7"},
      {"another format version", future + "\n", "replay format version 2; this game reads version 1"},
      {"header without a seed", noSeed + "\n", "line 1: the header has no \"seed\""},
      {"damaged mid-file", good + "{\"f\":3,\"down\":[1,\n{\"f\":4,\"up\":[1,2]}\n", "line 2: not JSON"},
      {"nested too deep", good + std::string(100, '[') + "\n", "line 2: nested too deep"},
      {"screen past 8K", good + "{\"f\":2,\"screen\":[7681,100]}\n", "line 2: \"screen\" is larger than an 8K"},
      {"frames going back", good + "{\"f\":9,\"up\":[1,2]}\n{\"f\":8,\"up\":[1,2]}\n",
       "line 3: frame 8 comes after frame 9"},
      {"frame zero", good + "{\"f\":0,\"up\":[1,2]}\n", "line 2: no frame number"},
      {"unknown event", good + "{\"f\":2,\"warp\":true}\n", "line 2: nothing this game knows"},
      {"bad point", good + "{\"f\":2,\"move\":[1]}\n", "line 2: \"move\" is not [x, y]"},
      {"huge point", good + "{\"f\":2,\"move\":[1e30,1]}\n", "line 2: \"move\" is not [x, y]"},
      {"bad screen", good + "{\"f\":2,\"screen\":[0,100]}\n", "line 2: \"screen\" is not"},
      {"key without down", good + "{\"f\":2,\"key\":1}\n", "line 2: a key without \"down\""},
      {"two things in a line", good + "{\"f\":2,\"down\":[1,2],\"up\":[1,2]}\n", "line 2: more than one thing"},
      {"after the end", good + "{\"end\":4}\n{\"f\":5,\"up\":[1,2]}\n", "line 3: more after the end"},
      {"end before the events", good + "{\"f\":5,\"up\":[1,2]}\n{\"end\":4}\n", "line 3: the end line"},
  };
  for (const Case& c : cases) {
    auto read = ParseText(c.text);
    // A refusal leaves the recording empty and puts the reason in error; no part of the events
    // read before the damage is handed out.
    EXPECT_FALSE(read.recording) << c.what;
    EXPECT_NE(read.error.find(c.expect), std::string::npos) << c.what << ": " << read.error;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what << ": one line";
  }
}

}  // namespace
