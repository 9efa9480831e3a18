#pragma once
// The engine's debug log, on spdlog: stderr always, a file once Init names one.
// Call sites only pack their arguments; the formatting is compiled once, in
// Log.cpp, rather than once for every list of argument types in every file.
#include <fmt/core.h>

#include <string>
#include <vector>

namespace engine::Log {

// Adds a file sink (the data folder's log.txt). Safe to call more than once.
void Init(const std::string& logFilePath = "");

// The log file is kept to about this size, the lines before in one older
// file (Files::RotateWhenFull): a long session must not fill the disk, nor in
// the browser the storage the save needs.
inline constexpr long kDefaultFileLimit = 1L << 20;
void SetFileLimit(long bytes);

// Lines below this level are dropped ("debug", "info", "warn", "error", "off").
void SetLevel(const std::string& level);

enum class Level { Debug, Info, Warn, Error };

namespace detail {
// Formats and writes one line, if its level is on.
void Write(Level level, fmt::string_view format, fmt::format_args args);
}  // namespace detail

template <typename... A>
void Debug(fmt::format_string<A...> format, A&&... args) {
  detail::Write(Level::Debug, format, fmt::make_format_args(args...));
}
template <typename... A>
void Info(fmt::format_string<A...> format, A&&... args) {
  detail::Write(Level::Info, format, fmt::make_format_args(args...));
}
template <typename... A>
void Warn(fmt::format_string<A...> format, A&&... args) {
  detail::Write(Level::Warn, format, fmt::make_format_args(args...));
}
template <typename... A>
void Error(fmt::format_string<A...> format, A&&... args) {
  detail::Write(Level::Error, format, fmt::make_format_args(args...));
}

// Writes out what the sinks hold (before a run starts, or is killed).
void Flush();

// Tests read what was logged: every line from StartCapture on, as "level: text".
void StartCapture();
std::vector<std::string> Captured();
void StopCapture();

}  // namespace engine::Log
