/*
 * Sends every line through one spdlog logger, whose sinks decide where it lands: stderr from the
 * start, a size-limited file after Init, and a list in memory while capturing. The functions share
 * one State, built on first use. Write checks the level before it formats, so a capture holds only
 * lines that pass the logger's level. Each sink writes under its own mutex, but State and the sink
 * list are changed without a lock, so Init, StartCapture and StopCapture must not overlap logging
 * on other threads.
 */
#include "engine/core/Log.h"

#include "engine/core/Files.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>

namespace engine::Log {
namespace {

// Appends to a descriptor opened by Files::OpenRegular. A failed write (a
// full disk) loses that line only. Kept to its size limit (Files::RotateWhenFull).
class FileSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  // Takes over fd: the destructor closes it, so the caller must not.
  FileSink(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {
    struct stat st {};
    // The file is opened for appending, so what earlier runs left in it counts towards the limit.
    size_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
  }
  ~FileSink() override { ::close(fd_); }

  void SetLimit(off_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    limit_ = bytes;
  }

 protected:
  // base_sink calls this with mutex_ already held; locking it again here would deadlock.
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    formatter_->format(msg, line);
    // Rotating before the write keeps each line whole in one file, which may pass the limit by
    // part of a line. With a limit of 1048576, a 100-byte line at size 1048500 still goes in,
    // making 1048600, and the next line starts the new file.
    fd_ = Files::RotateWhenFull(fd_, path_, limit_, size_);
    if (Files::WriteAll(fd_, line.data(), line.size())) size_ += static_cast<off_t>(line.size());
  }
  // Nothing to do: each line goes straight to the descriptor, with no buffer in between.
  void flush_() override {}

 private:
  int fd_;
  std::filesystem::path path_;
  off_t size_ = 0;
  off_t limit_ = kDefaultFileLimit;
};

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    std::string text(msg.payload.data(), msg.payload.size());
    // These are spdlog's level names, so a Warn line is captured as "warning: text".
    auto level = spdlog::level::to_string_view(msg.level);
    lines_.push_back(std::string(level.data(), level.size()) + ": " + text);
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines_;
};

struct State {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<CaptureSink> capture;
  std::shared_ptr<FileSink> file;
  std::string filePath;
  // Kept here as well as in the sink, so a limit set before Init still reaches the file.
  off_t fileLimit = kDefaultFileLimit;
};

State& GetState() {
  static State state = [] {
    State s;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    s.logger = std::make_shared<spdlog::logger>("morph-runner", console);
    s.logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    s.logger->set_level(spdlog::level::info);
    spdlog::set_default_logger(s.logger);
    return s;
  }();
  return state;
}

}  // namespace

namespace detail {
void Write(Level level, fmt::string_view format, fmt::format_args args) {
  // Indexed by the value of Level, so the order must match that enum.
  static constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::info,
                                                          spdlog::level::warn, spdlog::level::err};
  spdlog::logger& logger = *GetState().logger;
  const auto spdLevel = kLevels[static_cast<int>(level)];
  if (!logger.should_log(spdLevel)) return;
  spdlog::memory_buf_t text;
  fmt::vformat_to(fmt::appender(text), format, args);
  logger.log(spdLevel, spdlog::string_view_t(text.data(), text.size()));
}
}  // namespace detail

void Init(const std::string& logFilePath) {
  State& s = GetState();
  // Naming the same file again must not add a second sink, or each line would be written twice.
  if (logFilePath.empty() || logFilePath == s.filePath) return;
  std::string why;
  int fd = Files::OpenRegular(logFilePath, O_WRONLY | O_APPEND | O_CREAT, why);
  if (fd < 0) {
    s.logger->warn("cannot open log file {}: {}; logging to the terminal only", logFilePath, why);
    return;
  }
  auto file = std::make_shared<FileSink>(fd, logFilePath);
  // The logger's pattern was set before this sink existed, so it needs its own.
  file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  file->SetLimit(s.fileLimit);
  s.logger->sinks().push_back(file);
  s.file = file;
  s.filePath = logFilePath;
}

void SetFileLimit(long bytes) {
  State& s = GetState();
  s.fileLimit = static_cast<off_t>(bytes);
  if (s.file) s.file->SetLimit(s.fileLimit);
}

void Flush() { GetState().logger->flush(); }

// spdlog reads an unknown name as "off", which silences the log.
void SetLevel(const std::string& level) { GetState().logger->set_level(spdlog::level::from_str(level)); }

void StartCapture() {
  State& s = GetState();
  if (!s.capture) {
    s.capture = std::make_shared<CaptureSink>();
    s.logger->sinks().push_back(s.capture);
  }
  s.capture->Clear();
}

std::vector<std::string> Captured() {
  State& s = GetState();
  return s.capture ? s.capture->Lines() : std::vector<std::string>{};
}

void StopCapture() {
  State& s = GetState();
  if (!s.capture) return;
  auto& sinks = s.logger->sinks();
  std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(s.capture));
  s.capture.reset();
}

}  // namespace engine::Log
