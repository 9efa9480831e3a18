#pragma once
// Where the analytics services write: one JSON object per line in
// analytics.jsonl ({"time", "service", "call", "name", "value", "parameters"}).
// A background thread writes and flushes each line, so a frame never waits
// on the disk. Lines logged before a file is chosen wait for it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace sdk {

class Analytics {
 public:
  static void SetOutputFile(const std::filesystem::path& path);
  static std::filesystem::path outputFile();

  static void Append(const std::string& service, const std::string& call, const std::string& name,
                     std::optional<double> value, nlohmann::json parameters);

  // Blocks until every line appended so far is on disk (tests, quit).
  static void Flush();
};

}  // namespace sdk
