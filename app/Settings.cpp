/*
 * Reads a JSON settings file into memory and answers typed lookups from it. Load takes the bytes
 * from disk under a size cap and hands them to Parse, which keeps the result only if it is a JSON
 * object. When either step fails, the values stay an empty object, so each later lookup finds no
 * key and returns its caller's default. The getters check type and, for numbers, range on every
 * call, and report a bad value through Reject.
 */
#include "app/Settings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace app {

Settings Settings::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::string why;
  // Never waits on a FIFO and never reads a device: only a regular file is read.
  int fd = engine::Files::OpenRegular(file, O_RDONLY, why);
  if (fd < 0) {
    // Relies on errno still holding the open's error, so nothing may run between the open and this
    // test.
    if (errno == ENOENT) return Settings();
    engine::Log::Warn("{} is not a readable file ({}); using default settings", name, why);
    return Settings();
  }
  struct stat st {};
  // A failed fstat is not fatal: the read below is capped by its buffer and checks the limit
  // again.
  if (::fstat(fd, &st) == 0 && static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    ::close(fd);
    engine::Log::Warn("{} is {} bytes, over the {} byte limit; using default settings", name,
                      static_cast<uint64_t>(st.st_size), kMaxFileBytes);
    return Settings();
  }
  // One byte past the limit tells a file that grew meanwhile.
  std::string text(kMaxFileBytes + 1, '\0');
  size_t got = 0;
  bool failed = false;
  // One read may return fewer bytes than asked, so this goes on until end of file or a full
  // buffer; an interrupted read is retried.
  while (got < text.size()) {
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) {
    engine::Log::Warn("{} cannot be read; using default settings", name);
    return Settings();
  }
  // A file of exactly 1048576 bytes passes; filling the one extra byte means it is too big.
  if (got > kMaxFileBytes) {
    engine::Log::Warn("{} is over the {} byte limit; using default settings", name, kMaxFileBytes);
    return Settings();
  }
  text.resize(got);
  return Parse(text, name);
}

Settings Settings::Parse(const std::string& text, const std::string& source) {
  Settings settings;
  settings.source_ = source;
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, bad text comes back as a discarded value. An empty file ends here too.
  if (parsed.is_discarded()) {
    engine::Log::Warn("{} is not valid JSON; using default settings", source);
    return settings;
  }
  if (!parsed.is_object()) {
    engine::Log::Warn("{} should hold a JSON object; using default settings", source);
    return settings;
  }
  settings.values_ = std::move(parsed);
  return settings;
}

// Works from const getters because the set of reported keys is mutable.
void Settings::Reject(const std::string& key, const std::string& why, const std::string& fallback) const {
  if (!reported_.insert(key).second) return;
  engine::Log::Warn("{}: '{}' {}; using the default {}", source_, key, why, fallback);
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (!it->is_string()) {
    Reject(key, "should be a string", "'" + fallback + "'");
    return fallback;
  }
  return it->get<std::string>();
}

int Settings::GetInt(const std::string& key, int fallback, int min, int max) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const bool bounded = min != std::numeric_limits<int>::min() || max != std::numeric_limits<int>::max();
  const std::string range = bounded ? "should be an integer from " + std::to_string(min) + " to " + std::to_string(max)
                                    : "should be an integer";
  // A JSON 5.0 is stored as a float, so it is refused here.
  if (!it->is_number_integer()) {
    Reject(key, range, std::to_string(fallback));
    return fallback;
  }
  // Unsigned JSON values above INT64_MAX would wrap when read as signed.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max)) {
    Reject(key, range, std::to_string(fallback));
    return fallback;
  }
  int64_t value = it->get<int64_t>();
  if (value < min || value > max) {
    Reject(key, range, std::to_string(fallback));
    return fallback;
  }
  return static_cast<int>(value);
}

float Settings::GetFloat(const std::string& key, float fallback, float min, float max) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  std::ostringstream range;
  range << "should be a number";
  if (min != -std::numeric_limits<float>::max() || max != std::numeric_limits<float>::max()) {
    range << " from " << min << " to " << max;
  }
  // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
  std::ostringstream shown;
  shown << fallback;
  // Integers count as numbers here, so a plain 2 is accepted.
  if (!it->is_number()) {
    Reject(key, range.str(), shown.str());
    return fallback;
  }
  double value = it->get<double>();
  // Compared as a double, before narrowing: 1e39 is refused rather than overflowing a float.
  if (!std::isfinite(value) || value < min || value > max) {
    Reject(key, range.str(), shown.str());
    return fallback;
  }
  return static_cast<float>(value);
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // No conversion is tried: 1 or "true" in quotes is rejected.
  if (!it->is_boolean()) {
    Reject(key, "should be true or false", fallback ? "true" : "false");
    return fallback;
  }
  return it->get<bool>();
}

}  // namespace app
