#include "app/App.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace app {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolder, FlagBeatsXdgWhichBeatsHome) {
  ScopedEnv home("HOME", "/home/player");
  Options options;
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ChooseDataFolder(options), "/home/player/.local/share/morph-runner");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/var/xdg");
    EXPECT_EQ(ChooseDataFolder(options), "/var/xdg/morph-runner");
    options.dataDir = "/srv/runs/one";
    EXPECT_EQ(ChooseDataFolder(options), "/srv/runs/one");
  }
}

TEST(AdNetwork, FlagsOverrideSettingsWhichOverrideDefaults) {
  engine::Log::StartCapture();
  Settings settings =
      Settings::Parse(R"({"adFill": 0.5, "adLatency": 2, "adFail": 7, "adVideo": 12.5})");
  Options options;
  options.adLatency = 0.0f;
  options.adSilent = 0.25f;
  AdNetworkSettings ads = ResolveAdNetwork(options, settings);
  AdNetworkSettings defaults;
  EXPECT_FLOAT_EQ(ads.fill, 0.5f);        // settings
  EXPECT_FLOAT_EQ(ads.latency, 0.0f);     // the flag beats settings' 2
  EXPECT_FLOAT_EQ(ads.fail, defaults.fail);  // 7 is out of range
  EXPECT_FLOAT_EQ(ads.silent, 0.25f);     // flag
  EXPECT_FLOAT_EQ(ads.video, 12.5f);
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_NE(engine::Log::Captured()[0].find("'adFail'"), std::string::npos);
  engine::Log::StopCapture();
}

}  // namespace
}  // namespace app
