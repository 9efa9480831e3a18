/*
 * Reads and writes recordings as JSON lines: a header, events in rising frame order, then an end
 * line with the frame count. For reading, Lines cuts the stream into bounded lines, and Reader
 * checks each one and turns it into a Header or an Event; ReadHeader has to be called before Next,
 * as both advance the same stream. Parse and Read keep all events in memory, while Scan goes
 * through the same checks and keeps a summary. Writer goes the other way through HeaderLine and
 * EventLine, whose keys must match what ParseHeader and ParseEvent look for. A file that stops
 * before its end line is reported as cut, apart from a damaged one.
 */
#include "app/replay/ReplayFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace replay {
namespace {

using json = nlohmann::json;

// Pixels and seconds far past anything a screen or a frame has: damage.
constexpr float kMaxCoordinate = 1e6f;
// An 8K screen, either way up: a bigger one would only cost memory and time.
constexpr int kMaxScreenSide = 7680;
// The side limit alone would let 7680x7680 through, which is 58,982,400 pixels; this caps the area
// at 33,177,600.
constexpr long long kMaxScreenPixels = 7680LL * 4320LL;
constexpr size_t kMaxLineBytes = 16u << 20;  // a header with a big save file still fits
// A replay's lines nest two deep; a parse of deeper ones only costs memory.
constexpr int kMaxDepth = 8;

json Num(float v) { return static_cast<double>(v); }  // a float read back is the same float

// Reads `key` from a header object into `out`; false (with `why`) when it is
// missing or of the wrong kind.
struct Fields {
  // Held by reference: the parsed JSON must outlive this reader of it.
  const json& object;
  std::string why;

  bool Has(const char* key) const { return object.contains(key); }
  // Null here means the key is missing. A JSON null still gives a pointer, which is how the
  // optional readers tell "no value" from "no key".
  const json* Get(const char* key, const char* what) {
    auto it = object.find(key);
    if (it == object.end()) {
      why = std::string("the header has no \"") + key + "\"";
      return nullptr;
    }
    (void)what;
    return &*it;
  }
  bool Fail(const char* key, const char* what) {
    why = std::string("the header's \"") + key + "\" is not " + what;
    return false;
  }
  bool String(const char* key, std::string& out) {
    const json* v = Get(key, "a text");
    if (!v) return false;
    if (!v->is_string()) return Fail(key, "a text");
    out = v->get<std::string>();
    return true;
  }
  bool Bool(const char* key, bool& out) {
    const json* v = Get(key, "true or false");
    if (!v) return false;
    if (!v->is_boolean()) return Fail(key, "true or false");
    out = v->get<bool>();
    return true;
  }
  bool Float(const char* key, float& out, float min, float max) {
    const json* v = Get(key, "a number");
    if (!v) return false;
    if (!v->is_number()) return Fail(key, "a number");
    double d = v->get<double>();
    // Compared as doubles, before narrowing: 1.00000001 against a maximum of 1 is refused, though
    // as a float it would round to 1.
    if (!std::isfinite(d) || d < min || d > max) return Fail(key, "a number in range");
    out = static_cast<float>(d);
    return true;
  }
  template <class T>
  bool Integer(const char* key, T& out, long long min, long long max) {
    const json* v = Get(key, "a whole number");
    if (!v) return false;
    // A number written with a fraction, even 60.0, is parsed as a floating one and refused here.
    if (!v->is_number_integer()) return Fail(key, "a whole number");
    // An unsigned value past the signed range is clamped, not wrapped: 18446744073709551615
    // becomes 9223372036854775807 instead of -1, so the message about the range fits.
    long long n = v->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                v->get<unsigned long long>(), std::numeric_limits<long long>::max()))
                                          : v->get<long long>();
    if (n < min || n > max) return Fail(key, "a whole number in range");
    out = static_cast<T>(n);
    return true;
  }
  // The key must be there even when there is no value: null clears `out` and succeeds, a missing
  // key fails.
  template <class T>
  bool OptionalInteger(const char* key, std::optional<T>& out, long long min, long long max) {
    const json* v = Get(key, "a whole number or null");
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    T n{};
    if (!Integer(key, n, min, max)) return false;
    out = n;
    return true;
  }
  bool OptionalText(const char* key, std::optional<std::string>& out) {
    const json* v = Get(key, "a text or null");
    if (!v) return false;
    if (v->is_null()) {
      out.reset();
      return true;
    }
    if (!v->is_string()) return Fail(key, "a text or null");
    out = v->get<std::string>();
    return true;
  }
};

// Gives "" or the first thing wrong; `h` may be partly filled by then. Format, version and game
// are checked before the rest, so a recording from another version is named as such and not blamed
// for a field it lacks.
std::string ParseHeader(const json& j, const std::string& gameVersion, Header& h) {
  if (!j.is_object() || !j.contains("format") || j["format"] != kFormatName) {
    return "not a morph-runner replay (its first line has no \"format\":\"" + std::string(kFormatName) + "\")";
  }
  Fields f{j, ""};
  int version = 0;
  if (!f.Integer("version", version, 0, std::numeric_limits<int>::max())) return f.why;
  if (version != kFormatVersion) {
    return "replay format version " + std::to_string(version) + "; this game reads version " +
           std::to_string(kFormatVersion);
  }
  if (!f.String("game", h.game)) return f.why;
  if (h.game != gameVersion) {
    return "recorded by morph-runner " + h.game + "; this is " + gameVersion +
           ", and a replay plays back only on the version that recorded it";
  }
  if (!f.Integer("seed", h.seed, 0, std::numeric_limits<uint32_t>::max())) return f.why;
  if (!f.Bool("headless", h.headless)) return f.why;
  if (!f.String("autoplay", h.autoplay)) return f.why;
  if (h.autoplay != "off" && h.autoplay != "best" && h.autoplay != "idle" && h.autoplay != "random") {
    return "the header's \"autoplay\" is not off, best, idle or random";
  }
  // Null stands for no limit given; a written 0 is refused, as the range starts at 1.
  if (!f.OptionalInteger("levels", h.levels, 1, std::numeric_limits<int>::max())) return f.why;
  if (!f.OptionalInteger("frames", h.frames, 1, std::numeric_limits<long>::max())) return f.why;
  if (!f.String("scene", h.scene)) return f.why;
  if (h.scene != "game" && h.scene != "ad-test" && h.scene != "native-test") {
    return "the header's \"scene\" is not game, ad-test or native-test";
  }
  // Narrower than an event's "dt", which may be 0 or as much as 3600: this one applies to each
  // frame that has no "dt" of its own.
  if (!f.Float("frame_time", h.frameTime, 1e-4f, 1.0f)) return f.why;
  const json* ads = f.Get("ads", "an object");
  if (!ads) return f.why;
  if (!ads->is_object()) return "the header's \"ads\" is not an object";
  Fields a{*ads, ""};
  if (!a.Float("fill", h.ads.fill, 0.0f, 1.0f) || !a.Float("latency", h.ads.latency, 0.0f, 3600.0f) ||
      !a.Float("fail", h.ads.fail, 0.0f, 1.0f) || !a.Float("silent", h.ads.silent, 0.0f, 1.0f) ||
      !a.Float("video", h.ads.video, 0.001f, 3600.0f) || !a.Bool("auto_close", h.ads.autoClose)) {
    // Cuts the reason down to start at the key: `the header's "fill" is not a number in range`
    // becomes `in "ads": "fill" is not a number in range`. The messages built by Fields contain a
    // quote, so the search finds one.
    return "in \"ads\": " + a.why.substr(a.why.find('"'));
  }
  if (!f.OptionalText("prefs", h.prefs)) return f.why;
  if (!f.OptionalText("settings", h.settings)) return f.why;
  return "";
}

// Writes `x` and `y` only once both have passed. Negative coordinates are accepted down to -max.
bool Point(const json& v, float& x, float& y, float max) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  const double a = v[0].get<double>(), b = v[1].get<double>();
  if (!std::isfinite(a) || !std::isfinite(b) || std::abs(a) > max || std::abs(b) > max) return false;
  x = static_cast<float>(a);
  y = static_cast<float>(b);
  return true;
}

// Gives "" or what is wrong with the line. Each kind also checks the number of keys, so a line
// carrying two happenings is refused instead of losing one of them.
std::string ParseEvent(const json& j, Event& e) {
  if (!j.is_object()) return "not an object";
  auto f = j.find("f");
  // An unsigned number too big for long long turns negative in the conversion and fails the test
  // for less than 1. The upper test matters where long is 32 bits.
  if (f == j.end() || !f->is_number_integer() || f->get<long long>() < 1 ||
      f->get<long long>() > std::numeric_limits<long>::max()) {
    return "no frame number \"f\" of 1 or more";
  }
  e.frame = static_cast<long>(f->get<long long>());
  if (j.size() < 2) return "nothing happens in it";
  // Before the pointer: a key line has a "down" too.
  if (auto it = j.find("key"); it != j.end()) {
    e.kind = Event::Kind::Key;
    auto down = j.find("down");
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 255) {
      return "\"key\" is not a key code";
    }
    if (down == j.end() || !down->is_boolean()) return "a key without \"down\": true or false";
    e.key = static_cast<int>(it->get<long long>());
    e.down = down->get<bool>();
    // "f", "key" and "down" make three; the other kinds have two.
    return j.size() == 3 ? "" : "more than one thing in one line";
  }
  for (const char* kind : {"down", "move", "up"}) {
    auto it = j.find(kind);
    if (it == j.end()) continue;
    // The first letter is enough to tell the three names apart.
    e.kind = kind[0] == 'd' ? Event::Kind::Down : kind[0] == 'm' ? Event::Kind::Move : Event::Kind::Up;
    if (!Point(*it, e.x, e.y, kMaxCoordinate)) return std::string("\"") + kind + "\" is not [x, y]";
    return j.size() == 2 ? "" : "more than one thing in one line";
  }
  if (auto it = j.find("screen"); it != j.end()) {
    e.kind = Event::Kind::Screen;
    // Point lets fractions, zero and negative values through, so a size needs its own tests. Whole
    // numbers up to the side limit are exact in a float, so the later casts to int lose nothing.
    if (!Point(*it, e.x, e.y, kMaxCoordinate) || e.x < 1 || e.y < 1 || e.x != std::floor(e.x) ||
        e.y != std::floor(e.y)) {
      return "\"screen\" is not [width, height]";
    }
    if (e.x > kMaxScreenSide || e.y > kMaxScreenSide ||
        static_cast<long long>(e.x) * static_cast<long long>(e.y) > kMaxScreenPixels) {
      return "\"screen\" is larger than an 8K screen (7680x4320)";
    }
    return j.size() == 2 ? "" : "more than one thing in one line";
  }
  if (auto it = j.find("dt"); it != j.end()) {
    e.kind = Event::Kind::FrameTime;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > 3600.0) {
      return "\"dt\" is not a frame time in seconds";
    }
    e.x = static_cast<float>(it->get<double>());
    return j.size() == 2 ? "" : "more than one thing in one line";
  }
  if (auto it = j.find("pause"); it != j.end()) {
    e.kind = Event::Kind::Pause;
    if (!it->is_boolean()) return "\"pause\" is not true or false";
    e.down = it->get<bool>();
    return j.size() == 2 ? "" : "more than one thing in one line";
  }
  // An unknown key is an error, not skipped: the replay would otherwise drift from the recorded
  // run without a word.
  return "nothing this game knows happens in it";
}

// Deeper than any line of ours, found before the parser builds it.
bool NestsTooDeep(const std::string& text) {
  int depth = 0;
  // Brackets inside a string do not count: the header carries saved files as text, which may be
  // full of them. The escape flag keeps a \" from looking like the string's end.
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Eight levels open at once pass; the ninth bracket ends the check.
      if (++depth > kMaxDepth) return true;
    } else if (c == ']' || c == '}') {
      // A stray closing bracket can take this below zero; the parser then refuses the line at that
      // bracket.
      --depth;
    }
  }
  return false;
}

}  // namespace

// Lines from a stream, read a block at a time; a line is refused as soon as
// it passes the limit, not once it has all been read.
class Reader::Lines {
 public:
  // The stream is held by reference and must outlive this object. Blocks are 64 KiB, so a long
  // line is put together from several.
  explicit Lines(std::istream& in) : in_(in), block_(64u << 10) {}

  // Unended is text that ran into the end of the stream without a newline. Reader::Next needs to
  // know, because such a line may have been cut while it was being written.
  enum class Got { Line, Unended, TooLong, End, Error };
  Got Next(std::string& line) {
    line.clear();
    for (;;) {
      if (at_ == size_) {
        // A short last block sets the stream's fail state but still counts its bytes, so the tail
        // is used; the read after it counts 0 and ends the loop.
        in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
        size_ = static_cast<size_t>(in_.gcount());
        at_ = 0;
        if (size_ == 0) {
          if (in_.bad()) return Got::Error;
          return line.empty() ? Got::End : Got::Unended;
        }
      }
      const char* from = block_.data() + at_;
      const void* newline = std::memchr(from, '\n', size_ - at_);
      const size_t n = newline ? static_cast<size_t>(static_cast<const char*>(newline) - from) : size_ - at_;
      // Tested before the append, so `line` never grows past the limit; the newline is not
      // counted. The position stays put on a refusal, so the callers stop reading there.
      if (line.size() + n > kMaxLineBytes) return Got::TooLong;
      line.append(from, n);
      // Steps over the newline too, leaving the rest of the block for the next call.
      at_ += n + (newline ? 1 : 0);
      if (newline) return Got::Line;
    }
  }

 private:
  std::istream& in_;
  std::vector<char> block_;
  size_t at_ = 0, size_ = 0;
};

Reader::Reader(std::istream& in, std::string name, std::string gameVersion)
    : lines_(std::make_unique<Lines>(in)), name_(std::move(name)), gameVersion_(std::move(gameVersion)) {}

Reader::~Reader() = default;

// Returns false so that ReadHeader can return it directly. Line number 0 marks trouble with the
// file as a whole, and the message then names no line.
bool Reader::Fail(const std::string& why) {
  error_ = lineNo_ > 0 ? name_ + " line " + std::to_string(lineNo_) + ": " + why : name_ + ": " + why;
  return false;
}

// The first line that is not blank has to be the header. Blank lines are skipped but counted, so
// messages give the line an editor would show.
bool Reader::ReadHeader(Header& header) {
  for (;;) {
    const Lines::Got got = lines_->Next(text_);
    if (got == Lines::Got::End) {
      lineNo_ = 0;
      return Fail("empty: not a morph-runner replay");
    }
    if (got == Lines::Got::Error) {
      lineNo_ = 0;
      return Fail("cannot be read");
    }
    ++lineNo_;
    if (got == Lines::Got::TooLong) return Fail("a line too long for a replay");
    // Lets a file with CRLF line endings read like one with plain newlines.
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    if (text_.empty()) continue;
    if (NestsTooDeep(text_)) return Fail("nested too deep for a replay (the file is damaged)");
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // tests.
    json j = json::parse(text_, nullptr, false);
    if (j.is_discarded()) return Fail("not JSON (the file is damaged or cut short)");
    std::string why = ParseHeader(j, gameVersion_, header);
    if (!why.empty()) return Fail(why);
    text_ = std::string();  // the header may have been big
    return true;
  }
}

// Fills `event` and gives Event for each good line. End means the stream ran out after an end
// line, Cut that it ran out before one, and Failed leaves the reason in error(). `event` may be
// half filled after a failure.
Reader::Step Reader::Next(Event& event) {
  for (;;) {
    const Lines::Got got = lines_->Next(text_);
    if (got == Lines::Got::End) return endFrames_ ? Step::End : Step::Cut;
    if (got == Lines::Got::Error) {
      lineNo_ = 0;
      Fail("cannot be read");
      return Step::Failed;
    }
    ++lineNo_;
    if (got == Lines::Got::TooLong) {
      Fail("a line too long for a replay");
      return Step::Failed;
    }
    if (!text_.empty() && text_.back() == '\r') text_.pop_back();
    if (text_.empty()) continue;
    if (NestsTooDeep(text_)) {
      Fail("nested too deep for a replay (the file is damaged)");
      return Step::Failed;
    }
    json j = json::parse(text_, nullptr, false);
    if (j.is_discarded()) {
      // A last line cut in the middle: where the run's disk filled or it was killed.
      if (got == Lines::Got::Unended && !endFrames_) return Step::Cut;
      Fail("not JSON (the file is damaged or cut short)");
      return Step::Failed;
    }
    // Even a valid event is refused here; blank lines were skipped above and do no harm.
    if (endFrames_) {
      Fail("more after the end line");
      return Step::Failed;
    }
    if (j.is_object() && j.contains("end")) {
      const json& end = j["end"];
      // The run cannot be shorter than its events: with a last event in frame 120, an end of 119
      // is refused and 120 passes.
      if (j.size() != 1 || !end.is_number_integer() || end.get<long long>() < lastFrame_ ||
          end.get<long long>() > std::numeric_limits<long>::max()) {
        Fail("the end line does not give the number of frames run");
        return Step::Failed;
      }
      endFrames_ = static_cast<long>(end.get<long long>());
      continue;  // nothing may follow: the next line says so
    }
    std::string why = ParseEvent(j, event);
    if (!why.empty()) {
      Fail(why);
      return Step::Failed;
    }
    // Equal numbers are fine, as a frame may hold several events. A falling one would be played
    // late, since the player takes whatever is due.
    if (event.frame < lastFrame_) {
      Fail("frame " + std::to_string(event.frame) + " comes after frame " + std::to_string(lastFrame_));
      return Step::Failed;
    }
    // Frames 5, 5, 6 count 1, 2, 1. The cap keeps one frame's events, which the player gathers in
    // memory, from growing without limit.
    inLastFrame_ = event.frame == lastFrame_ ? inLastFrame_ + 1 : 1;
    lastFrame_ = event.frame;
    if (inLastFrame_ > kMaxEventsPerFrame) {
      Fail("more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + std::to_string(lastFrame_));
      return Step::Failed;
    }
    return Step::Event;
  }
}

// Sets either the error or the recording. A cut file still succeeds with the events it has, and
// the missing end count is what tells it apart.
ReadResult Parse(std::istream& in, const std::string& name, const std::string& gameVersion) {
  ReadResult result;
  Reader reader(in, name, gameVersion);
  Recording rec;
  if (!reader.ReadHeader(rec.header)) {
    result.error = reader.error();
    return result;
  }
  for (;;) {
    Event e;
    const Reader::Step step = reader.Next(e);
    if (step == Reader::Step::Event) {
      rec.events.push_back(e);
      continue;
    }
    if (step == Reader::Step::Failed) {
      result.error = reader.error();
      return result;
    }
    break;
  }
  rec.endFrames = reader.endFrames();
  result.recording = std::move(rec);
  return result;
}

// Leaves `in` open at the start of the file when it gives "". A link to a regular file passes,
// because the status is that of its target.
std::string OpenRegularFile(const std::filesystem::path& file, std::ifstream& in) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return "there is no such file";
  // A FIFO would hang the open, a device such as /dev/zero never ends.
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  // Binary mode keeps line endings as stored, whatever the platform would translate.
  in.open(file, std::ios::binary);
  return in ? "" : "it cannot be opened";
}

ReadResult Read(const std::filesystem::path& file, const std::string& gameVersion) {
  std::ifstream in;
  if (std::string why = OpenRegularFile(file, in); !why.empty()) {
    ReadResult r;
    r.error = "cannot open the replay " + file.string() + " (" + why + ")";
    return r;
  }
  return Parse(in, file.string(), gameVersion);
}

// Reads the whole file through the same checks as Parse but drops each event, so damage near the
// end is found before the run starts and memory does not grow with the recording's length.
ScanResult Scan(const std::filesystem::path& file, const std::string& gameVersion) {
  ScanResult result;
  std::ifstream in;
  if (std::string why = OpenRegularFile(file, in); !why.empty()) {
    result.error = "cannot open the replay " + file.string() + " (" + why + ")";
    return result;
  }
  Reader reader(in, file.string(), gameVersion);
  Summary summary;
  if (!reader.ReadHeader(summary.header)) {
    result.error = reader.error();
    return result;
  }
  for (;;) {
    Event e;
    const Reader::Step step = reader.Next(e);
    if (step == Reader::Step::Failed) {
      result.error = reader.error();
      return result;
    }
    // End and Cut both leave the loop as success.
    if (step != Reader::Step::Event) break;
    if (e.kind == Event::Kind::Screen && !summary.firstScreen) {
      summary.firstScreen = std::make_pair(static_cast<int>(e.x), static_cast<int>(e.y));
    }
  }
  summary.endFrames = reader.endFrames();
  // Kept beside the end count because they can differ: a last event in frame 900 and an end at
  // 1000 mean 100 more frames without events. A cut file has only this one.
  summary.lastFrame = reader.lastFrame();
  result.summary = std::move(summary);
  return result;
}

// Gives one line without its newline; line breaks inside the saved texts are escaped, so they
// cannot split it. Ordered JSON keeps "format" in front.
std::string HeaderLine(const Header& h) {
  json ads = json::object();
  ads["fill"] = Num(h.ads.fill);
  ads["latency"] = Num(h.ads.latency);
  ads["fail"] = Num(h.ads.fail);
  ads["silent"] = Num(h.ads.silent);
  ads["video"] = Num(h.ads.video);
  ads["auto_close"] = h.ads.autoClose;
  nlohmann::ordered_json j;
  j["format"] = kFormatName;
  j["version"] = kFormatVersion;
  j["game"] = h.game;
  j["seed"] = h.seed;
  j["headless"] = h.headless;
  j["autoplay"] = h.autoplay;
  // Absent values are written as null, not left out, because ParseHeader insists on the key.
  j["levels"] = h.levels ? json(*h.levels) : json(nullptr);
  j["frames"] = h.frames ? json(*h.frames) : json(nullptr);
  j["scene"] = h.scene;
  j["frame_time"] = Num(h.frameTime);
  j["ads"] = ads;
  j["prefs"] = h.prefs ? json(*h.prefs) : json(nullptr);
  j["settings"] = h.settings ? json(*h.settings) : json(nullptr);
  // The default handler throws on text that is not valid UTF-8; this one puts a replacement
  // character there, so such bytes do not come back as they were.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// A press at (540, 960) in frame 12 becomes {"f":12,"down":[540.0,960.0]}. A pair of numbers in
// braces makes a JSON array, the form Point expects.
std::string EventLine(const Event& e) {
  nlohmann::ordered_json j;
  j["f"] = e.frame;
  switch (e.kind) {
    case Event::Kind::Screen: j["screen"] = {static_cast<int>(e.x), static_cast<int>(e.y)}; break;
    case Event::Kind::FrameTime: j["dt"] = Num(e.x); break;
    case Event::Kind::Down: j["down"] = {Num(e.x), Num(e.y)}; break;
    case Event::Kind::Move: j["move"] = {Num(e.x), Num(e.y)}; break;
    case Event::Kind::Up: j["up"] = {Num(e.x), Num(e.y)}; break;
    case Event::Kind::Key:
      j["key"] = e.key;
      j["down"] = e.down;
      break;
    case Event::Kind::Pause: j["pause"] = e.down; break;
  }
  return j.dump();
}

// Gives "" or why it failed. An existing regular file is emptied.
std::string Writer::Open(const std::filesystem::path& file, const Header& header) {
  path_ = file;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // A FIFO would hang the open until someone reads it.
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return "cannot write the recording to " + file.string() + " (it is not a regular file)";
  }
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) return "cannot write the recording to " + file.string();
  out_ << HeaderLine(header) << '\n';
  // Flushed at once, so a disk that takes nothing shows up here and not in the middle of the run.
  out_.flush();
  if (!out_) {
    // Once closed, Add and End do nothing, as both test for an open file.
    out_.close();
    return "cannot write the recording to " + file.string();
  }
  return "";
}

void Writer::Add(const Event& e) {
  // After a failure nothing more is written, so no later event can follow a gap.
  if (!out_.is_open() || failed_) return;
  out_ << EventLine(e) << '\n';
  // About once a second of frames: what a crash leaves is nearly all there.
  if (e.frame - lastFlushFrame_ >= 60) {
    // After a flush at frame 120 the next comes with the first event of frame 180 or later; quiet
    // frames write nothing and so flush nothing.
    lastFlushFrame_ = e.frame;
    out_.flush();
  }
  // The stream buffers, so a full disk may show some events after the one that did not fit.
  failed_ = !out_;
}

// Writes the line that tells a finished run from a cut one, then closes. A second call finds the
// file closed and returns.
void Writer::End(long frames) {
  if (!out_.is_open()) return;
  // After a failed write the file reads as a run cut short, which it is.
  if (!failed_) out_ << json{{"end", frames}}.dump() << '\n';
  out_.close();
}

}  // namespace replay
