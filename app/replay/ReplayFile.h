#pragma once
// A recorded run on disk: what a bug report or a failing soak run hands to a
// developer, who plays it back with --replay and gets the same run, frame for
// frame, and the same report.
//
// The file is JSON lines (UTF-8, one object a line):
//   line 1, the header:
//     {"format":"morph-runner-replay","version":1,"game":"0.1.0","seed":7,
//      "headless":true,"autoplay":"best","levels":8,"frames":null,"scene":"game",
//      "frame_time":0.016666668,
//      "ads":{"fill":1,"latency":0.5,"fail":0,"silent":0,"video":5,"auto_close":true},
//      "prefs":"<prefs.json as the run found it, or null>",
//      "settings":"<settings.json, or null>"}
//   then one line per thing that reached the game, by frame (frames count from
//   1, never go back):
//     {"f":1,"screen":[1080,1920]}    the screen size from this frame on
//     {"f":1,"dt":0.0171}             this frame's time (window recordings only;
//                                     headless frames all take frame_time)
//     {"f":40,"down":[540,312.5]}     pointer pressed, moved, released: pixels,
//     {"f":41,"move":[540,400]}       y up from the bottom-left corner
//     {"f":42,"up":[540,400]}
//     {"f":90,"key":1,"down":true}    a key (engine::KeyCode) pressed or released
//     {"f":200,"pause":true}          the window lost focus (false: came back)
//   and last, when the run ended normally:
//     {"end":28411}                   the number of frames it ran
// "autoplay" says how the recorded run was played; its taps and drags are in
// the file, so a replay runs no autoplayer. A run that crashed, or whose disk
// filled, has no end line (and may end in the middle of one, which is
// dropped): it is cut short, and its replay plays what there is, to the last
// frame written, and says so.
//
// A replay plays back only on the version of the game that recorded it.
// Files are read a line at a time and no line may be longer than a header
// with a big save file, so a replay holds little however long its file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace replay {

inline constexpr const char* kFormatName = "morph-runner-replay";
inline constexpr int kFormatVersion = 1;

struct Header {
  std::string game;  // the version that recorded it
  uint32_t seed = 0;
  bool headless = true;
  std::string autoplay = "off";
  std::optional<int> levels;
  std::optional<long> frames;
  std::string scene = "game";
  float frameTime = 1.0f / 60.0f;
  struct Ads {
    float fill = 1.0f, latency = 0.5f, fail = 0.0f, silent = 0.0f, video = 5.0f;
    bool autoClose = true;
  } ads;
  std::optional<std::string> prefs;
  std::optional<std::string> settings;
};

struct Event {
  enum class Kind : uint8_t { Screen, FrameTime, Down, Move, Up, Key, Pause };
  long frame = 1;
  Kind kind = Kind::Move;
  float x = 0.0f, y = 0.0f;  // pointer: pixels; Screen: width, height; FrameTime: x seconds
  int key = 0;               // Key
  bool down = false;         // Key: pressed; Pause: paused
};

// The most input events one frame may carry; more is a damaged file.
inline constexpr size_t kMaxEventsPerFrame = 4096;

// A replay's file read one line at a time: the memory it takes is bounded by
// the longest line allowed, whatever the file holds.
class Reader {
 public:
  // `name` says which file in the error lines; `gameVersion` is this build's:
  // a file from another one is refused.
  Reader(std::istream& in, std::string name, std::string gameVersion);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The first line that is not empty; false with error() set.
  bool ReadHeader(Header& header);

  enum class Step {
    Event,   // `event` holds the next one
    End,     // the end line was read: endFrames() says how many frames ran
    Cut,     // the file ends without an end line
    Failed,  // error() says where and why
  };
  Step Next(Event& event);

  std::optional<long> endFrames() const { return endFrames_; }
  // The frame of the last event read (0 before any).
  long lastFrame() const { return lastFrame_; }
  // One line, naming the file and the line.
  const std::string& error() const { return error_; }

 private:
  class Lines;
  bool Fail(const std::string& why);

  std::unique_ptr<Lines> lines_;
  std::string name_, gameVersion_;
  std::string text_;
  long lineNo_ = 0;
  long lastFrame_ = 0;
  size_t inLastFrame_ = 0;  // events read so far for lastFrame_
  std::optional<long> endFrames_;
  std::string error_;
};

// The whole of a recording in memory: for tests and small files.
struct Recording {
  Header header;
  std::vector<Event> events;  // by frame, in the order they happened
  std::optional<long> endFrames;
};

struct ReadResult {
  std::optional<Recording> recording;
  std::string error;  // one line, naming the file, when recording is empty
};

ReadResult Parse(std::istream& in, const std::string& name, const std::string& gameVersion);
ReadResult Read(const std::filesystem::path& file, const std::string& gameVersion);

// What a look through a whole file finds, holding no more than one line of it
// at a time: what a replay needs to know before it plays.
struct Summary {
  Header header;
  std::optional<long> endFrames;  // none: the file is cut short
  long lastFrame = 0;
  std::optional<std::pair<int, int>> firstScreen;
};

struct ScanResult {
  std::optional<Summary> summary;
  std::string error;  // one line, naming the file, when summary is empty
};

// Checks every line of `file`; anything but a regular file is refused.
ScanResult Scan(const std::filesystem::path& file, const std::string& gameVersion);

// Opens `file` for reading if it is a regular file; else why not, in words
// for one line ("" when open).
std::string OpenRegularFile(const std::filesystem::path& file, std::ifstream& in);

// Writes a recording as it happens. The header goes out at once; events are
// flushed every so often, so a crashed run leaves most of its input behind.
class Writer {
 public:
  // "" or why the file cannot be written, in words fit for one line.
  std::string Open(const std::filesystem::path& file, const Header& header);
  void Add(const Event& event);
  // The run ended after `frames` frames; closes the file.
  void End(long frames);
  bool isOpen() const { return out_.is_open(); }
  // A write failed (a full disk, say): the recording stops there.
  bool failed() const { return failed_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::ofstream out_;
  std::filesystem::path path_;
  long lastFlushFrame_ = 0;
  bool failed_ = false;
};

std::string HeaderLine(const Header& header);
std::string EventLine(const Event& event);

}  // namespace replay
