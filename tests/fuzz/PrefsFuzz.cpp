// Feeds arbitrary bytes to the preference store as prefs.json and checks what
// it makes of them against a plain JSON parse: a readable file keeps exactly
// its 32-bit integer entries, an unreadable one is moved aside byte for byte,
// and whatever was loaded is saved and read back unchanged.
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsFile.h"
#include "tests/fuzz/FuzzCheck.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Our reader refuses anything nested deeper than this.
constexpr int kMaxDepth = 64;

fs::path& Folder() {
  static fs::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ec;
  if (!Folder().empty()) fs::remove_all(Folder(), ec);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Log::SetLevel("off");  // every broken input would log a line
  std::string pattern = (fs::temp_directory_path() / "mr-prefs-fuzz-XXXXXX").string();
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
  Folder() = pattern;
  std::atexit(RemoveFolder);
}

// True when containers nest more than `levels` deep; looks no deeper than
// that, so a hostile input cannot exhaust the stack here.
bool DeeperThan(const json& j, int levels) {
  if (!j.is_structured()) return false;
  if (levels == 0) return true;
  for (const json& child : j) {
    if (DeeperThan(child, levels - 1)) return true;
  }
  return false;
}

// What a correct reader makes of `text`: the entries, or nothing when the
// file must be moved aside.
std::optional<std::map<std::string, int>> Expected(const std::string& text) {
  if (text.empty()) return std::nullopt;
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || DeeperThan(doc, kMaxDepth)) return std::nullopt;
  std::map<std::string, int> values;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        values[key] = static_cast<int>(value.get<uint64_t>());
      }
    } else if (value.is_number_integer()) {
      int64_t v = value.get<int64_t>();
      if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        values[key] = static_cast<int>(v);
      }
    }
  }
  return values;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  const fs::path file = Folder() / "prefs.json";
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good());
  }

  std::optional<std::map<std::string, int>> expected = Expected(text);
  engine::PrefStore store(file);
  store.Load();

  if (!expected) {
    // Moved aside, intact, under a new name; the store starts empty.
    FUZZ_CHECK(!fs::exists(file));
    int broken = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      FUZZ_CHECK(name.rfind("prefs.json.broken-", 0) == 0);
      FUZZ_CHECK(Slurp(entry.path()) == text);
      ++broken;
    }
    FUZZ_CHECK(broken == 1);
    FUZZ_CHECK(!store.dirty());
    expected.emplace();
  } else {
    for (const auto& [key, value] : *expected) {
      FUZZ_CHECK(store.HasKey(key));
      FUZZ_CHECK(store.GetInt(key, value ^ 1) == value);
    }
  }

  // One write of our own so the file is always saved; it must read back as
  // exactly what the store holds, nothing more.
  const std::string probe = "\x01probe";
  store.SetInt(probe, 7);
  (*expected)[probe] = 7;
  FUZZ_CHECK(store.Flush(engine::PrefStore::Retry::Now));
  FUZZ_CHECK(!store.dirty());
  engine::prefs_file::ReadResult back = engine::prefs_file::Read(file);
  FUZZ_CHECK(back.status == engine::prefs_file::ReadResult::Status::Ok);
  FUZZ_CHECK(back.badKeys.empty());
  FUZZ_CHECK(back.values == *expected);
  FUZZ_CHECK(!fs::exists(engine::prefs_file::TempPathFor(file)));

  for (const fs::directory_entry& entry : fs::directory_iterator(Folder())) {
    std::error_code ec;
    fs::remove_all(entry.path(), ec);
  }
  return 0;
}
