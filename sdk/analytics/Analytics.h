#pragma once
// Where the analytics services write: one JSON object per line in
// analytics.jsonl ({"time", "service", "call", "name", "value", "parameters"}).
// A background thread writes each line, so a frame never waits on the disk.
// Lines logged before a file is chosen wait for it. Anything but a regular
// file at that name is refused; a full disk drops lines until it has room.
// The file is kept to about a size limit, the lines before it in one older
// file (analytics.1.jsonl): it must not eat the room the save needs.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace sdk {

class Analytics {
 public:
  static void SetOutputFile(const std::filesystem::path& path);
  static std::filesystem::path outputFile();
  static constexpr long kDefaultSizeLimit = 1L << 20;
  static void SetSizeLimit(long bytes);

  static void Append(const std::string& service, const std::string& call, const std::string& name,
                     std::optional<double> value, nlohmann::json parameters);

  // Blocks until every line appended so far is on disk (tests, quit).
  static void Flush();
  // Lines written whole since the process began (the run report's count).
  static long LinesWritten();

  // "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC, also for moments before 1970.
  static std::string FormatTime(std::chrono::system_clock::time_point when);
};

}  // namespace sdk
