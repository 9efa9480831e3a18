// Feeds arbitrary text to the settings reader and reads every top-level key
// back through each getter: a value of the asked-for type and range comes back
// as written, anything else gives the fallback, and nothing throws.
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using json = nlohmann::json;

namespace {

// Getter bounds as the game uses them: none, a percentage, a small signed span.
struct IntRange {
  int min, max;
};
constexpr IntRange kIntRanges[] = {
    {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, {0, 100}, {-10, 10}};

bool IntInRange(const json& v, IntRange r) {
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(r.max);
  if (!v.is_number_integer()) return false;
  int64_t x = v.get<int64_t>();
  return x >= r.min && x <= r.max;
}

void CheckKey(const app::Settings& settings, const std::string& key, const json& v) {
  FUZZ_CHECK(settings.Has(key));

  const std::string s = settings.GetString(key,
                                           "\x01"
                                           "fallback");
  if (v.is_string()) FUZZ_CHECK(s == v.get<std::string>());
  else
    FUZZ_CHECK(s ==
               "\x01"
               "fallback");

  FUZZ_CHECK(settings.GetBool(key, true) == (v.is_boolean() ? v.get<bool>() : true));
  FUZZ_CHECK(settings.GetBool(key, false) == (v.is_boolean() ? v.get<bool>() : false));

  for (IntRange r : kIntRanges) {
    // A fallback outside the range tells "fell back" from "read".
    const int fallback = r.max == std::numeric_limits<int>::max() ? 0 : r.max + 1;
    const int got = settings.GetInt(key, fallback, r.min, r.max);
    if (IntInRange(v, r)) {
      const int64_t want = v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
      FUZZ_CHECK(got == want);
    } else {
      FUZZ_CHECK(got == fallback);
    }
  }

  const float f = settings.GetFloat(key, -1.0f, 0.0f, 1.0f);
  if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0.0 && v.get<double>() <= 1.0) {
    FUZZ_CHECK(f == static_cast<float>(v.get<double>()));
  } else {
    FUZZ_CHECK(f == -1.0f);
  }
  const float any = settings.GetFloat(key, 2.5f);
  FUZZ_CHECK(std::isfinite(any));
  if (!v.is_number()) FUZZ_CHECK(any == 2.5f);

  // Asking again gives the same answer (the second read only skips the log line).
  FUZZ_CHECK(settings.GetString(key,
                                "\x01"
                                "fallback") == s);
  FUZZ_CHECK(settings.GetFloat(key, -1.0f, 0.0f, 1.0f) == f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetLevel("off");
    return true;
  }();
  (void)quiet;

  const std::string text(reinterpret_cast<const char*>(data), size);
  const app::Settings settings = app::Settings::Parse(text, "fuzz");
  const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);

  if (doc.is_discarded() || !doc.is_object()) {
    // All defaults: no key is seen, whatever the text looked like.
    FUZZ_CHECK(!settings.Has(""));
    FUZZ_CHECK(!settings.Has("adFill"));
    FUZZ_CHECK(settings.GetInt("adFill", 3) == 3);
    if (doc.is_array()) {
      for (const json& element : doc) {
        if (element.is_string()) FUZZ_CHECK(!settings.Has(element.get<std::string>()));
      }
    }
    return 0;
  }

  int checked = 0;
  for (const auto& [key, value] : doc.items()) {
    CheckKey(settings, key, value);
    if (++checked == 64) break;  // enough to cover each kind of value
  }
  FUZZ_CHECK(!settings.Has("\x02not a key"));
  return 0;
}
