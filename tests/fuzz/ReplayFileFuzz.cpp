// Feeds arbitrary bytes to the replay reader: it never throws or crashes, a
// refusal is one line naming the file, and whatever it accepts writes back
// into a file that reads as the very same recording.
#include "app/replay/ReplayFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Both parses are given this version, and an accepted recording must carry the same string in
// header.game.
constexpr const char* kVersion = "0.1.0";

// Builds the text in file order: header line, one line per event, then the end line only when
// endFrames is set. That last line is put together here by hand, so an endFrames of 120 gives
// {"end":120}.
std::string Write(const replay::Recording& rec) {
  std::string text = replay::HeaderLine(rec.header) + "\n";
  for (const replay::Event& e : rec.events) text += replay::EventLine(e) + "\n";
  if (rec.endFrames) text += "{\"end\":" + std::to_string(*rec.endFrames) + "}\n";
  return text;
}

bool Same(const replay::Recording& a, const replay::Recording& b) {
  const replay::Header &x = a.header, &y = b.header;
  // Fields are compared exactly, with no tolerance, so a number that loses digits on the way
  // through text counts as a difference. Checking the event counts here also lets the loop below
  // index b.events by the size of a.events.
  if (x.game != y.game || x.seed != y.seed || x.headless != y.headless || x.autoplay != y.autoplay ||
      x.levels != y.levels || x.frames != y.frames || x.scene != y.scene || x.frameTime != y.frameTime ||
      x.ads.fill != y.ads.fill || x.ads.latency != y.ads.latency || x.ads.fail != y.ads.fail ||
      x.ads.silent != y.ads.silent || x.ads.video != y.ads.video || x.ads.autoClose != y.ads.autoClose ||
      x.prefs != y.prefs || x.settings != y.settings || a.endFrames != b.endFrames ||
      a.events.size() != b.events.size()) {
    return false;
  }
  for (size_t i = 0; i < a.events.size(); ++i) {
    const replay::Event &e = a.events[i], &f = b.events[i];
    if (e.frame != f.frame || e.kind != f.kind || e.x != f.x || e.y != f.y || e.key != f.key || e.down != f.down) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const replay::ReadResult read = replay::Parse(in, "fuzz.replay", kVersion);
  if (!read.recording) {
    FUZZ_CHECK(read.error.rfind("fuzz.replay", 0) == 0);
    FUZZ_CHECK(read.error.find('\n') == std::string::npos);
    return 0;
  }
  FUZZ_CHECK(read.error.empty());
  FUZZ_CHECK(read.recording->header.game == kVersion);
  // Starting at 0 lets the first event pass on any frame from 1. Several events may share a frame:
  // 3, 3, 5 passes, while 3, 2 aborts.
  long last = 0;
  for (const replay::Event& e : read.recording->events) {
    FUZZ_CHECK(e.frame >= 1 && e.frame >= last);
    last = e.frame;
  }
  std::istringstream again(Write(*read.recording));
  const replay::ReadResult back = replay::Parse(again, "fuzz.replay", kVersion);
  FUZZ_CHECK(back.recording);
  FUZZ_CHECK(Same(*read.recording, *back.recording));
  return 0;
}
