#include "sdk/analytics/Analytics.h"

#include "engine/core/BetweenFrames.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

namespace sdk {
namespace {

// More than a long session logs before the app picks its data folder.
constexpr size_t kMaxWaitingLines = 10000;

// After a failed write, the next attempt waits this long (a full disk).
constexpr auto kRetryAfterFailure = std::chrono::seconds(1);

// Appends lines on a thread of its own, or, where there are no threads,
// between frames (engine/core/BetweenFrames.h).
class Writer {
 public:
  static Writer& Instance() {
    static Writer writer;
    return writer;
  }

  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (pump_) {
      engine::BetweenFrames::RemovePump(pump_);
      Close();  // the thread closes its own file when it ends
    }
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
    if (path_.empty()) return;  // nothing can be written yet
    if (!thread_.joinable()) {
      while (ServeLocked(lock)) {}
      return;
    }
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_ && !pathChanged_) || stop_; });
  }

  void SetSizeLimit(long bytes) { limit_ = bytes; }

  long written() {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
  }

 private:
  Writer() {
    if (engine::BetweenFrames::ThreadsAvailable()) {
      thread_ = std::thread([this] { Run(); });
    } else {
      pump_ = engine::BetweenFrames::AddPump([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        while (ServeLocked(lock)) {}
      });
    }
  }

  // Lines without a path do not count as work; if they did, Run would spin, since ServeLocked
  // cannot serve them.
  bool HasWorkLocked() const { return pathChanged_ || (!path_.empty() && !queue_.empty()); }

  // Opens for appending; a FIFO or a device in the file's place is refused
  // (it could hang the game or feed it without end), and so is a folder.
  void Open(const std::filesystem::path& p) {
    Close();
    std::error_code ec;
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string why;
    fd_ = engine::Files::OpenRegular(p, O_WRONLY | O_APPEND | O_CREAT, why);
    if (fd_ < 0) engine::Log::Error("analytics: cannot open {} ({}); events are dropped", p.string(), why);
    struct stat st {};
    size_ = fd_ >= 0 && ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    openPath_ = p;
    failing_ = false;
    dropped_ = 0;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  // One line, whole or not at all: a write cut short (a full disk) is taken
  // back, so the file never holds half a line. After a failure, lines are
  // dropped for a while and then tried again; the writing resumes by itself.
  bool Write(std::string& line) {
    if (fd_ < 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (failing_ && now - lastFailure_ < kRetryAfterFailure) {
      ++dropped_;
      return false;
    }
    fd_ = engine::Files::RotateWhenFull(fd_, openPath_, limit_.load(), size_);
    struct stat st {};
    const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
    line += '\n';
    if (engine::Files::WriteAll(fd_, line.data(), line.size())) {
      size_ = before >= 0 ? before + static_cast<off_t>(line.size()) : size_ + static_cast<off_t>(line.size());
      if (failing_) {
        engine::Log::Info("analytics: writing again after {} dropped events", dropped_);
        failing_ = false;
        dropped_ = 0;
      }
      return true;
    }
    const int error = errno;
    if (before >= 0 && ::ftruncate(fd_, before) != 0) {
      // Cannot take the part back: close rather than append to half a line.
      engine::Log::Error("analytics: writing failed ({}) and the file could not be mended; events are dropped",
                         std::strerror(error));
      Close();
      return false;
    }
    if (!failing_)
      engine::Log::Error("analytics: writing failed ({}); dropping events until it works again", std::strerror(error));
    failing_ = true;
    lastFailure_ = now;
    ++dropped_;
    return false;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || HasWorkLocked(); });
      if (ServeLocked(lock)) continue;
      if (stop_) break;
    }
    Close();
  }

  // Opens a newly chosen file or writes one waiting line; false when there was
  // nothing to do. Called with the lock held; lets go of it while writing.
  bool ServeLocked(std::unique_lock<std::mutex>& lock) {
    if (pathChanged_) {
      std::filesystem::path p = path_;
      pathChanged_ = false;
      busy_ = true;
      lock.unlock();
      Open(p);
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
      const bool ok = Write(line);
      lock.lock();
      if (ok) ++written_;
      busy_ = false;
      idle_.notify_all();
      return true;
    }
    return false;
  }

  // The writer's side: only the thread (or the pump) touches these.
  int fd_ = -1;
  std::filesystem::path openPath_;
  off_t size_ = 0;  // what the open file holds
  bool failing_ = false;
  long dropped_ = 0;
  std::chrono::steady_clock::time_point lastFailure_{};

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::filesystem::path path_;
  bool pathChanged_ = false;
  bool busy_ = false;
  bool stop_ = false;
  bool overflowLogged_ = false;
  std::atomic<long> limit_{Analytics::kDefaultSizeLimit};
  long written_ = 0;  // lines written whole since the process began
  int pump_ = 0;
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace

void Analytics::SetOutputFile(const std::filesystem::path& path) { Writer::Instance().SetPath(path); }

std::filesystem::path Analytics::outputFile() { return Writer::Instance().path(); }

void Analytics::SetSizeLimit(long bytes) { Writer::Instance().SetSizeLimit(bytes); }

void Analytics::Append(const std::string& service, const std::string& call, const std::string& name,
                       std::optional<double> value, nlohmann::json parameters) {
  nlohmann::json line = {
      {"time", FormatTime(std::chrono::system_clock::now())},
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

long Analytics::LinesWritten() { return Writer::Instance().written(); }

std::string Analytics::FormatTime(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Whole seconds rounded down, so a moment before 1970 keeps a positive fraction.
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  long long secs = ms / 1000;
  long long frac = ms % 1000;
  if (frac < 0) {
    frac += 1000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(frac));
  return buf;
}

}  // namespace sdk
