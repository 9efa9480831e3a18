#include "sdk/analytics/Analytics.h"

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
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return buf;
}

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
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_ && !pathChanged_) || stop_; });
  }

 private:
  Writer() : thread_([this] { Run(); }) {}

  void Run() {
    std::ofstream out;
    bool broken = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || pathChanged_ || (!path_.empty() && !queue_.empty()); });
      if (pathChanged_) {
        std::filesystem::path p = path_;
        pathChanged_ = false;
        busy_ = true;
        lock.unlock();
        out.close();
        std::error_code ec;
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
        out.clear();
        out.open(p, std::ios::app);
        broken = !out;
        if (broken) engine::Log::Error("analytics: cannot open {}; events are dropped", p.string());
        lock.lock();
        busy_ = false;
        idle_.notify_all();
        continue;
      }
      if (!queue_.empty() && !path_.empty()) {
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        if (!broken) {
          out << line << '\n';
          out.flush();
          if (!out) {
            broken = true;
            engine::Log::Error("analytics: writing failed; events are dropped");
          }
        }
        lock.lock();
        busy_ = false;
        idle_.notify_all();
        continue;
      }
      if (stop_) break;
    }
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
  std::thread thread_;  // last: starts once the rest exists
};

}  // namespace

void Analytics::SetOutputFile(const std::filesystem::path& path) { Writer::Instance().SetPath(path); }

std::filesystem::path Analytics::outputFile() { return Writer::Instance().path(); }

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
