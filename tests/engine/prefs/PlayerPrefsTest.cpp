/*
 * Exercises the static PlayerPrefs before a file is opened, while bound to the engine and after
 * closing. Values set in memory should reach the file at frame end, on pause, on quit and on
 * Close. Tests often delete the file first, so that its return reveals a write.
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/engine/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::Engine;
using engine::PlayerPrefs;
using prefs_test::ReadFile;
using prefs_test::TempFolder;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Log::StartCapture();
  }
  void TearDown() override {
    // PlayerPrefs is static and would carry its open file and bindings into the next test.
    PlayerPrefs::Close();
    EngineTest::TearDown();
  }
  // Reads the value from disk, past PlayerPrefs. It gives -1 when the file or the key is missing,
  // so tests save other numbers.
  int Saved(const std::string& key) const {
    if (!fs::exists(file)) return -1;
    return nlohmann::json::parse(ReadFile(file)).value(key, -1);
  }

  // Must stay above file, whose initialiser uses it.
  TempFolder dir;
  fs::path file = dir / "prefs.json";
};

TEST_F(PlayerPrefsTest, BeforeOpenWritesStayInMemoryWithOneWarning) {
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 4), 4);
  PlayerPrefs::SetInt("coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
  EXPECT_TRUE(PlayerPrefs::HasKey("coins"));
  EXPECT_FALSE(PlayerPrefs::Save());
  Engine::Instance().RunFrame(1.0f / 60);
  EXPECT_TRUE(dir.Names().empty());
  auto lines = engine::Log::Captured();
  // One warning covers the write, the failed Save and the frame together.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("warning: ", 0), 0u);

  // The file is the truth once opened.
  WriteFile(file, R"({"coins": 3})");
  PlayerPrefs::Open(file);
  // The 9 set before opening is dropped, not merged into the file.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
  EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

TEST_F(PlayerPrefsTest, EngineFlushesAtFrameEndOnPauseAndOnQuit) {
  WriteFile(file, R"({"level": 2})");
  PlayerPrefs::Open(file);
  PlayerPrefs::BindToEngine();
  PlayerPrefs::BindToEngine();  // a second call must not double the hooks
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

  Engine& engine = Engine::Instance();
  fs::remove(file);
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(fs::exists(file)) << "a frame without changes wrote the file";

  PlayerPrefs::SetInt("level", 3);
  EXPECT_EQ(Saved("level"), -1);  // kept in memory until the frame ends
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Saved("level"), 3);

  PlayerPrefs::SetInt("level", 4);
  // Pausing has to save by itself, as no frame may follow it; the same goes for Quit below.
  engine.SetApplicationPaused(true);
  EXPECT_EQ(Saved("level"), 4);

  PlayerPrefs::SetInt("level", 5);
  engine.Quit();
  EXPECT_EQ(Saved("level"), 5);

  // Unbound after Close: frames no longer touch the old file.
  PlayerPrefs::SetInt("level", 6);
  PlayerPrefs::Close();
  EXPECT_EQ(Saved("level"), 6);  // Close saves what was pending
  fs::remove(file);
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(engine::Log::Captured().empty());
}

}  // namespace
