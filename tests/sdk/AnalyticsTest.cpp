/*
 * Checks the analytics log, in which each accepted call becomes one JSON line, and the start-up of
 * the FB service that has to finish before its events are taken. Init only starts a delay; running
 * frames lets it pass and brings the completion. The tests then read the lines back and compare
 * their order and fields. The last test checks the time format by itself.
 */
#include "SdkFixture.h"

#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/FB.h"
#include "sdk/analytics/Umeng.h"

#include "engine/core/MainThread.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class AnalyticsTest : public SdkTest {};

}  // namespace

TEST_F(AnalyticsTest, EveryCallIsOneJsonLine) {
  sdk::FB::SetInitDelay(0.0);
  sdk::FB::LogAppEvent("before_init", 1.0f);  // dropped: the SDK is not ready
  sdk::FB::Init([] { sdk::FB::ActivateApp(); });
  // Even with no delay the completion needs frames to arrive. Its callback calls ActivateApp,
  // which accounts for the third line expected below.
  Frame();
  Frame();
  ASSERT_TRUE(sdk::FB::IsInitialized());
  sdk::FB::LogAppEvent("ad_banner_req", 1.0f, std::nullopt);
  sdk::FB::LogAppEvent("with_parameters", 0.1f,
                       std::map<std::string, sdk::AppEventParameter>{
                           {"level", 7}, {"skin", "rare"}, {"quote", "say \"hi\"\n"}, {"sound", false}});
  sdk::FB::LogAppEvent("START_LEVEL_12");
  sdk::Umeng::GA::Start("0123456789abcdef01234567", "Unknown");
  sdk::Umeng::GA::SetLogEnabled(false);
  sdk::Umeng::GA::ProfileSignIn("1111");

  auto lines = AnalyticsLines();
  std::vector<std::string> calls;
  for (const auto& l : lines) {
    ASSERT_TRUE(l.is_object());
    for (const char* key : {"time", "service", "call", "name", "value", "parameters"}) {
      EXPECT_TRUE(l.contains(key)) << key << " in " << l.dump();
    }
    EXPECT_TRUE(l["time"].is_string() && l["time"].get<std::string>().ends_with("Z"));
    calls.push_back(l["service"].get<std::string>() + "." + l["call"].get<std::string>() + ":" +
                    l["name"].get<std::string>());
  }
  EXPECT_EQ(calls,
            (std::vector<std::string>{"facebook.Init:", "facebook.InitComplete:", "facebook.ActivateApp:",
                                      "facebook.LogAppEvent:ad_banner_req", "facebook.LogAppEvent:with_parameters",
                                      "facebook.LogAppEvent:START_LEVEL_12", "umeng.Start:0123456789abcdef01234567",
                                      "umeng.SetLogEnabled:", "umeng.ProfileSignIn:1111"}));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3]["value"], 1.0);
  EXPECT_TRUE(lines[3]["parameters"].is_null());
  // The value went in as the float 0.1f, which widens to about 0.100000001 and is not equal to the
  // double 0.1. The log must therefore hold the short decimal, not the widened number.
  EXPECT_EQ(lines[4]["value"], 0.1);
  // Numbers, strings and booleans keep their JSON types. The quotes and the line break have to be
  // escaped, or this call would spread over two lines and break the reader.
  EXPECT_EQ(lines[4]["parameters"],
            nlohmann::json({{"level", 7}, {"skin", "rare"}, {"quote", "say \"hi\"\n"}, {"sound", false}}));
  // An event logged without a value still has the key, with null in it.
  EXPECT_TRUE(lines[5]["value"].is_null());
  EXPECT_EQ(lines[6]["parameters"], nlohmann::json({{"channel", "Unknown"}}));
}

TEST_F(AnalyticsTest, InitCompletesAfterItsDelayOnTheMainThread) {
  sdk::FB::SetInitDelay(0.5);
  int completions = 0;
  bool onMain = false;
  sdk::FB::Init([&] {
    ++completions;
    onMain = engine::MainThread::IsMainThread();
  });
  // The delay runs out in the fourth frame; the completion arrives at the next.
  for (int i = 0; i < 4; ++i) Frame(0.125f);
  EXPECT_FALSE(sdk::FB::IsInitialized());
  EXPECT_EQ(completions, 0);
  Frame(0.125f);
  EXPECT_TRUE(sdk::FB::IsInitialized());
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(onMain);
  // Ten more frames, well past the delay, show that the completion is not repeated.
  for (int i = 0; i < 10; ++i) Frame(0.125f);
  EXPECT_EQ(completions, 1);
}

TEST(AnalyticsTime, FormatsMomentsOnBothSidesOf1970) {
  using namespace std::chrono;
  struct Case {
    long long ms;
    const char* text;
  };
  // Moments before 1970 have to round down, not towards zero: -553 ms belongs to the second before
  // midnight, with 1000 - 553 = 447 ms in it. An even -1000 must not borrow a further second, and
  // -86400001 is one millisecond more than a day, so the date falls back to the 30th.
  const Case cases[] = {
      {0, "1970-01-01T00:00:00.000Z"},
      {-553, "1969-12-31T23:59:59.447Z"},
      {-1000, "1969-12-31T23:59:59.000Z"},
      {-86400001, "1969-12-30T23:59:59.999Z"},
      {1766620800123, "2025-12-25T00:00:00.123Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sdk::Analytics::FormatTime(system_clock::time_point(milliseconds(c.ms))), c.text) << c.ms;
  }
}
