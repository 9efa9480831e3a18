/*
 * Turns analytics calls into JSON lines and appends them to a file away from the caller. Append
 * builds the line and pushes it onto the queue of a single Writer; a thread, or a pump between
 * frames, takes lines off in order and writes them. Choosing a file is also just a request that
 * the serving side carries out. One mutex guards the queue, path and flags, and it is released
 * during file work so that callers do not wait for the disk.
 */
#include "sdk/analytics/Analytics.h"

#include "engine/core/BetweenFrames.h"
#include "engine/core/Log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

namespace sdk {
namespace {

// More than a long session logs before the app picks its data folder.
constexpr size_t kMaxWaitingLines = 10000;

std::string UtcNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(now);
  // Both parts come from the same `now`, so seconds and milliseconds agree: 1700000000123 ms since
  // the epoch leaves 123 and gives 2023-11-14T22:13:20.123Z.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

// Appends lines on a thread of its own, or, where there are no threads,
// between frames (engine/core/BetweenFrames.h).
class Writer {
 public:
  static Writer& Instance() {
    static Writer writer;
    return writer;
  }

  // The flag is set under the lock so that the thread cannot miss it between testing its condition
  // and going to sleep. The join must come before the members the thread uses are destroyed.
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (pump_) engine::BetweenFrames::RemovePump(pump_);
  }

  void SetPath(const std::filesystem::path& path) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      path_ = path;
      pathChanged_ = true;
    }
    wake_.notify_all();
  }

  std::filesystem::path path() {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
  }

  void Push(std::string line) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The cap holds only while no file is chosen. The 10000 oldest lines are kept, later ones
      // are dropped, and the warning appears once.
      if (path_.empty() && queue_.size() >= kMaxWaitingLines) {
        if (!overflowLogged_) {
          overflowLogged_ = true;
          engine::Log::Warn("analytics: no output file chosen; dropping events beyond {}", kMaxWaitingLines);
        }
        return;
      }
      queue_.push_back(std::move(line));
    }
    wake_.notify_all();
  }

  void Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Without a path the queue never drains, so waiting here would not end.
    if (path_.empty()) return;  // nothing can be written yet
    if (!thread_.joinable()) {
      // With no thread to wait for, the caller does the writing itself.
      while (ServeLocked(lock)) {
      }
      return;
    }
    // An empty queue is not enough: the line being written has already been popped, which is what
    // `busy_` shows.
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_ && !pathChanged_) || stop_; });
  }

 private:
  Writer() {
    if (engine::BetweenFrames::ThreadsAvailable()) {
      thread_ = std::thread([this] { Run(); });
    } else {
      pump_ = engine::BetweenFrames::AddPump([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (ServeLocked(lock)) {
        }
      });
    }
  }

  // Lines without a path do not count as work; if they did, Run would spin, since ServeLocked
  // cannot serve them.
  bool HasWorkLocked() const { return pathChanged_ || (!path_.empty() && !queue_.empty()); }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || HasWorkLocked(); });
      // Work is served before `stop_` is looked at, so lines queued for a chosen file are handled
      // before the thread ends.
      if (ServeLocked(lock)) continue;
      if (stop_) break;
    }
  }

  // Opens a newly chosen file or writes one waiting line; false when there was
  // nothing to do. Called with the lock held; lets go of it while writing.
  bool ServeLocked(std::unique_lock<std::mutex>& lock) {
    // A new path goes before waiting lines, so lines still queued at a switch land in the new
    // file.
    if (pathChanged_) {
      std::filesystem::path p = path_;
      // Cleared before the lock is released: a SetPath during the opening sets it again, and the
      // next pass opens that file.
      pathChanged_ = false;
      busy_ = true;
      lock.unlock();
      out_.close();
      std::error_code ec;
      // The error_code form does not throw for file system errors; a missing folder then shows up
      // as a failed open.
      if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
      out_.clear();
      out_.open(p, std::ios::app);
      broken_ = !out_;
      if (broken_) engine::Log::Error("analytics: cannot open {}; events are dropped", p.string());
      lock.lock();
      busy_ = false;
      idle_.notify_all();
      return true;
    }
    if (!queue_.empty() && !path_.empty()) {
      std::string line = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      if (!broken_) {
        out_ << line << '\n';
        // Flushing after each line hands it to the system at once and brings a write error to
        // light here.
        out_.flush();
        if (!out_) {
          broken_ = true;
          engine::Log::Error("analytics: writing failed; events are dropped");
        }
      }
      lock.lock();
      busy_ = false;
      idle_.notify_all();
      return true;
    }
    return false;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::filesystem::path path_;
  bool pathChanged_ = false;
  bool busy_ = false;
  bool stop_ = false;
  bool overflowLogged_ = false;
  // The writer's side: only the thread (or the pump) touches these.
  std::ofstream out_;
  // Kept apart from the stream so that lines are still taken off the queue, and Flush can finish,
  // when the file is unusable.
  bool broken_ = false;
  int pump_ = 0;
  std::thread thread_;
};

}  // namespace

void Analytics::SetOutputFile(const std::filesystem::path& path) { Writer::Instance().SetPath(path); }

std::filesystem::path Analytics::outputFile() { return Writer::Instance().path(); }

// An absent value is written as null, so the key is present in each line. Indent -1 keeps the
// object on one line, and line breaks inside strings are escaped.
void Analytics::Append(const std::string& service, const std::string& call, const std::string& name,
                       std::optional<double> value, nlohmann::json parameters) {
  nlohmann::json line = {
      {"time", UtcNow()},
      {"service", service},
      {"call", call},
      {"name", name},
      {"value", value ? nlohmann::json(*value) : nlohmann::json(nullptr)},
      {"parameters", std::move(parameters)},
  };
  // Replace bad UTF-8 rather than throw: names and parameters come from outside.
  Writer::Instance().Push(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Analytics::Flush() { Writer::Instance().Flush(); }

}  // namespace sdk
