#pragma once
// Optional overrides from settings.json in the data folder. Every getter takes
// the compiled-in default; a missing key gives it silently, a wrong-typed or
// out-of-range value gives it with one log line naming the key. The file is
// only ever read.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <set>
#include <string>

namespace app {

class Settings {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  Settings() = default;
  // A missing file gives all defaults quietly; an unreadable, oversized or
  // malformed one gives all defaults and one log line.
  static Settings Load(const std::filesystem::path& file);
  // For tests and callers that already hold the text; `source` names it in logs.
  static Settings Parse(const std::string& text, const std::string& source = "settings.json");

  std::string GetString(const std::string& key, const std::string& fallback) const;
  int GetInt(const std::string& key, int fallback, int min = std::numeric_limits<int>::min(),
             int max = std::numeric_limits<int>::max()) const;
  float GetFloat(const std::string& key, float fallback, float min = -std::numeric_limits<float>::max(),
                 float max = std::numeric_limits<float>::max()) const;
  bool GetBool(const std::string& key, bool fallback) const;

  bool Has(const std::string& key) const { return values_.contains(key); }

 private:
  // Logs once per key, however often a bad value is read.
  void Reject(const std::string& key, const std::string& why, const std::string& fallback) const;

  nlohmann::json values_ = nlohmann::json::object();
  std::string source_ = "settings.json";
  mutable std::set<std::string> reported_;
};

}  // namespace app
