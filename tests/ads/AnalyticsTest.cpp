/*
 * Plays analytics calls against simulated time and compares what each service recorded with what
 * is expected. GameNet::Create starts the services, frames move the clock until the app-events
 * service is ready, and only from then on do events get through. Pauses and resumes of the engine
 * are then driven by hand to count activations.
 */
#include "AdsFixture.h"

#include "ads/GameAn.h"

TEST_F(AdsTest, EventsBeforeTheAppEventsServiceIsReadyAreDropped) {
  sdk::FB::SetInitDelay(1.0);
  GameNet::Create();
  engine::Log::StartCapture();
  GameAn::LogEvent("START_LEVEL_1");
  Frames(4);  // 1 s of real time: the service is ready from the next frame
  GameAn::LogEvent("START_LEVEL_2");
  EXPECT_TRUE(LoggedEvents().empty());
  EXPECT_TRUE(engine::Log::Captured().empty());  // dropped quietly
  Frame();
  ASSERT_TRUE(sdk::FB::IsInitialized());
  GameAn::LogEvent("START_LEVEL_3");
  GameAn::LogEvent("ad_banner_req", 1.0f, std::nullopt);
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"START_LEVEL_3", "ad_banner_req"}));
  // START_LEVEL_3 was logged with no value or parameters, so this loop also pins the defaults: 1.0
  // and null.
  for (const nlohmann::json& line : Lines("facebook")) {
    if (line["call"] == "LogAppEvent") {
      EXPECT_EQ(line["value"], 1.0) << line.dump();
      EXPECT_TRUE(line["parameters"].is_null()) << line.dump();
    }
  }
}

TEST_F(AdsTest, AnalyticsStartsUmengOnDesktopAndActivatesOnEveryResume) {
  GameNet::Create();
  const std::vector<nlohmann::json> umeng = Lines("umeng");
  ASSERT_EQ(umeng.size(), 3u);
  EXPECT_EQ(umeng[0]["call"], "Start");
  EXPECT_EQ(umeng[0]["name"], MoPubAdUnit::UmengAppKey);
  EXPECT_EQ(umeng[0]["parameters"]["channel"], "Unknown");
  EXPECT_EQ(umeng[1]["call"], "SetLogEnabled");
  EXPECT_EQ(umeng[1]["parameters"]["enabled"], false);
  EXPECT_EQ(umeng[2]["call"], "ProfileSignIn");
  EXPECT_EQ(umeng[2]["name"], "1111");

  auto activations = [this] {
    int n = 0;
    for (const auto& [call, name] : FacebookCalls()) n += call == "ActivateApp";
    return n;
  };
  Frames(2);
  EXPECT_EQ(activations(), 1);
  engine::Engine& e = engine::Engine::Instance();
  // Pausing must not add an activation, resuming must: 1 then 2 on the first pass, 2 then 3 on the
  // second.
  for (int i = 0; i < 2; ++i) {
    e.SetApplicationPaused(true);
    EXPECT_EQ(activations(), 1 + i);
    e.SetApplicationPaused(false);
    EXPECT_EQ(activations(), 2 + i);
  }
}
