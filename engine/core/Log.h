#pragma once
// The engine's debug log, on spdlog: stderr always, a file once Init names one.
#include <spdlog/spdlog.h>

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

namespace detail {
spdlog::logger& Logger();
}

template <typename... A>
void Debug(spdlog::format_string_t<A...> fmt, A&&... args) { detail::Logger().debug(fmt, std::forward<A>(args)...); }
template <typename... A>
void Info(spdlog::format_string_t<A...> fmt, A&&... args) { detail::Logger().info(fmt, std::forward<A>(args)...); }
template <typename... A>
void Warn(spdlog::format_string_t<A...> fmt, A&&... args) { detail::Logger().warn(fmt, std::forward<A>(args)...); }
template <typename... A>
void Error(spdlog::format_string_t<A...> fmt, A&&... args) { detail::Logger().error(fmt, std::forward<A>(args)...); }

// Writes out what the sinks hold (before a run starts, or is killed).
void Flush();

// Tests read what was logged: every line from StartCapture on, as "level: text".
void StartCapture();
std::vector<std::string> Captured();
void StopCapture();

}  // namespace engine::Log
