/*
 * Writes settings files into a temporary folder and checks what the reader makes of them, good and
 * bad. The fixture gives each test an empty folder and starts capturing the log before anything is
 * loaded. A test then writes or leaves out settings.json, loads it, asks the typed getters with a
 * default, and compares both the answers and the number of captured lines.
 */
#include "app/Settings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace app {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder; an old
    // folder under the same id is cleared first.
    dir_ = fs::temp_directory_path() / ("mr-settings-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& text) {
    fs::path file = dir_ / "settings.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static size_t LinesMentioning(const std::string& word) {
    size_t n = 0;
    // Adds 0 or 1 per line, so a line holding the word twice counts once.
    for (const auto& line : engine::Log::Captured()) n += line.find(word) != std::string::npos;
    return n;
  }
  fs::path dir_;
};

TEST_F(SettingsTest, ReadsTypedValuesAndIgnoresUnknownKeys) {
  Settings s = Settings::Load(Write(R"({"appId": "ca-app-x", "count": 7, "fill": 0.5, "whole": 2, "on": true,
               "somethingElse": [1, 2]})"));
  EXPECT_EQ(s.GetString("appId", "d"), "ca-app-x");
  EXPECT_EQ(s.GetInt("count", 1, 0, 10), 7);
  EXPECT_FLOAT_EQ(s.GetFloat("fill", 1.0f, 0.0f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(s.GetFloat("whole", 1.0f), 2.0f);  // an integer is a fine number
  EXPECT_TRUE(s.GetBool("on", false));
  EXPECT_EQ(s.GetInt("missing", 42), 42);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(SettingsTest, MissingFileGivesDefaultsQuietly) {
  Settings s = Settings::Load(dir_ / "settings.json");
  EXPECT_EQ(s.GetString("appId", "default-id"), "default-id");
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_FALSE(fs::exists(dir_ / "settings.json"));
}

TEST_F(SettingsTest, WrongTypesAndRangesLogTheKeyOnceAndUseTheDefault) {
  // The huge number is 2^64 - 1, which a plain narrowing to int would turn into -1. Likewise 99
  // clamped to 0..10 would give 10, not the default 3.
  Settings s = Settings::Load(Write(
      R"({"name": 5, "count": "seven", "half": 2.5, "big": 99, "huge": 18446744073709551615,
          "fill": 1.5, "flag": 1, "ratio": "x"})"));
  struct Case {
    const char* key;
    std::function<bool()> usesDefault;
  };
  const Case cases[] = {
      {"name", [&] { return s.GetString("name", "d") == "d"; }},
      {"count", [&] { return s.GetInt("count", 3) == 3; }},
      {"half", [&] { return s.GetInt("half", 3) == 3; }},
      {"big", [&] { return s.GetInt("big", 3, 0, 10) == 3; }},
      {"huge", [&] { return s.GetInt("huge", 3) == 3; }},
      {"fill", [&] { return s.GetFloat("fill", 1.0f, 0.0f, 1.0f) == 1.0f; }},
      {"flag", [&] { return s.GetBool("flag", false) == false; }},
      {"ratio", [&] { return s.GetFloat("ratio", 0.25f) == 0.25f; }},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.usesDefault()) << c.key;
    EXPECT_TRUE(c.usesDefault()) << c.key;  // read twice: still one line
    // The quotes keep a key from matching inside a longer word.
    EXPECT_EQ(LinesMentioning(std::string("'") + c.key + "'"), 1u) << c.key;
  }
  EXPECT_EQ(engine::Log::Captured().size(), std::size(cases));
}

TEST_F(SettingsTest, BadFilesGiveOneLineAndDefaultsAndAreLeftAlone) {
  // Valid JSON, but 9 bytes over the limit: the text alone fills it, and the wrapping adds 7
  // before and 2 after.
  const std::string oversized = "{\"k\": \"" + std::string(Settings::kMaxFileBytes, 'a') + "\"}";
  const std::string cases[] = {"{not json", "[1, 2, 3]", "\"text\"",
                               "",          oversized,   std::string("{\"k\": \"\xff\xfe\"}")};
  for (const std::string& text : cases) {
    // The count of one is per file, so each pass has to begin with an empty capture.
    engine::Log::StartCapture();
    fs::path file = Write(text);
    Settings s = Settings::Load(file);
    EXPECT_EQ(s.GetString("k", "d"), "d") << text.substr(0, 20);
    EXPECT_EQ(engine::Log::Captured().size(), 1u) << text.substr(0, 20);
    EXPECT_EQ(Read(file), text) << "the file must not be touched";
  }
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileIsOneLine) {
  // Unlike a missing file, which is quiet, a folder under that name must be logged.
  fs::create_directories(dir_ / "settings.json");
  Settings s = Settings::Load(dir_ / "settings.json");
  EXPECT_TRUE(s.GetBool("on", true));
  EXPECT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir_ / "settings.json"));
}

}  // namespace
}  // namespace app
