/*
 * Checks the bridge through which the game reaches host classes by name: a HostObject asks the
 * HostRegistry for an instance and passes on calls by method name and argument types. A mismatch
 * does not throw; it leaves a log line and yields a null object or a default value. The vibrator
 * tests swap the service behind a name, and the splash test follows messages coming back from the
 * host, which need a frame to be delivered.
 */
#include "SdkFixture.h"

#include "sdk/host/HostMessages.h"
#include "sdk/host/HostObject.h"
#include "sdk/host/HostRegistry.h"
#include "sdk/host/NativeSplashPlugin.h"
#include "sdk/host/Vibrator.h"

#include "engine/core/MainThread.h"

#include <memory>

namespace {

// A host class for the bridge's own test: new test.Counter(int start).
class Counter : public sdk::HostInstance {
 public:
  explicit Counter(int start) : HostInstance("test.Counter"), value_(start) {}
  // The two kinds of empty answer differ. An empty HostResult means that the method ran and
  // returns nothing; nullopt means that no method fits the name and arguments, which the bridge
  // logs. The argument types are part of the match, so add with a string falls through to nullopt
  // and leaves the value alone.
  std::optional<sdk::HostResult> Invoke(const std::string& method, const std::vector<sdk::HostValue>& args) override {
    if (method == "add" && args.size() == 1 && std::holds_alternative<int>(args[0])) {
      value_ += std::get<int>(args[0]);
      return sdk::HostResult();
    }
    if (!args.empty()) return std::nullopt;
    if (method == "get") return sdk::HostResult(value_);
    if (method == "isEven") return sdk::HostResult(value_ % 2 == 0);
    if (method == "describe") return sdk::HostResult(std::string("counter at ") + std::to_string(value_));
    return std::nullopt;
  }

 private:
  int value_;
};

}  // namespace

TEST_F(SdkTest, HostBridgeCreatesByClassNameAndCallsByMethodName) {
  sdk::HostRegistry::RegisterClass("test.Counter",
                                   [](const std::vector<sdk::HostValue>& args) -> std::shared_ptr<sdk::HostInstance> {
                                     // Returning null refuses the arguments. The bridge then hands
                                     // out a null object and logs that there is no such
                                     // constructor.
                                     if (args.size() != 1 || !std::holds_alternative<int>(args[0])) return nullptr;
                                     return std::make_shared<Counter>(std::get<int>(args[0]));
                                   });
  sdk::HostObject counter("test.Counter", 5);
  ASSERT_FALSE(counter.IsNull());
  counter.Call("add", 2);
  EXPECT_EQ(counter.Call<int>("get"), 7);
  EXPECT_FALSE(counter.Call<bool>("isEven"));
  EXPECT_EQ(counter.Call<std::string>("describe"), "counter at 7");

  engine::Log::StartCapture();
  // The counter holds 7, yet the answer is false: a result of another kind is not converted but
  // replaced by the default of the type asked for.
  EXPECT_EQ(counter.Call<bool>("get"), false);  // a result of the wrong kind
  EXPECT_TRUE(Logged("test.Counter.get does not return a bool"));
  counter.Call("add", std::string("two"));
  EXPECT_TRUE(Logged("test.Counter has no method add(string)"));
  // Still 5 + 2 = 7, so the refused add changed nothing.
  EXPECT_EQ(counter.Call<int>("get"), 7);

  EXPECT_TRUE(sdk::HostObject("test.Counter", 1.5f).IsNull());
  EXPECT_TRUE(Logged("has no constructor (float)"));
  EXPECT_TRUE(sdk::HostObject("test.Missing").IsNull());
  EXPECT_TRUE(Logged("no host class test.Missing"));
  // A call on a null object is allowed and gives the default, here 0.
  EXPECT_EQ(sdk::HostObject().Call<int>("get"), 0);
  EXPECT_TRUE(sdk::HostObject::GetStatic("test.Counter", "instance").IsNull());
}

TEST_F(SdkTest, VibratorServiceThroughTheActivity) {
  sdk::HostObject activity = sdk::HostObject::CurrentActivity();
  ASSERT_FALSE(activity.IsNull());
  sdk::HostObject vibrator = activity.GetSystemService("vibrator");
  ASSERT_FALSE(vibrator.IsNull());
  EXPECT_EQ(vibrator.className(), sdk::kVibratorClass);
  EXPECT_FALSE(vibrator.Call<bool>("hasVibrator")) << "the desktop has none unless a setting asks";
  EXPECT_TRUE(activity.GetSystemService("no such service").IsNull());

  auto recorder = std::make_shared<sdk::RecordingVibrator>();
  sdk::HostRegistry::SetSystemService("vibrator", recorder);
  EXPECT_TRUE(vibrator.Call<bool>("hasVibrator")) << "a handle taken earlier reaches the new service";
  // The cast matters, because a plain 30 is an int and matches no vibrate method, as the second
  // call shows.
  vibrator.Call("vibrate", int64_t{30});
  engine::Log::StartCapture();
  vibrator.Call("vibrate", 30);  // the host wants a 64-bit duration
  EXPECT_TRUE(Logged("has no method vibrate(int)"));
  EXPECT_EQ(recorder->pulses(), std::vector<int64_t>{30});
  // The two are hasVibrator and the 64-bit vibrate. The refused vibrate(int) never reached the
  // service's record.
  ASSERT_EQ(recorder->calls().size(), 2u);
  EXPECT_EQ(recorder->calls()[0].method, "hasVibrator");

  sdk::UseLoggingVibrator(true);
  vibrator.Call("vibrate", int64_t{45});
  EXPECT_TRUE(vibrator.Call<bool>("hasVibrator"));
  EXPECT_TRUE(Logged("vibrate 45 ms"));
  // The recorder still has its one pulse, so the 45 ms went to the logging vibrator that took its
  // place, through the same handle.
  EXPECT_EQ(recorder->pulses().size(), 1u);

  engine::Engine::Instance().Reset();  // back to the desktop default
  EXPECT_FALSE(vibrator.Call<bool>("hasVibrator"));
}

// The browser's vibrator is the page's vibration API where the page has one,
// and a service that reports no vibrator (and sends nothing) where it has none.
TEST_F(SdkTest, BrowserVibratorIsThePagesVibrationApi) {
  for (bool api : {true, false}) {
    SCOPED_TRACE(api ? "a page with navigator.vibrate" : "a page without it");
    std::vector<int64_t> sent;
    // The page is two functions, one that tells whether the API is there and one that sends a
    // duration to it, so both kinds of page can be played without a browser.
    sdk::BrowserVibrator::Page page{[api] { return api; }, [&sent](int64_t ms) { sent.push_back(ms); }};
    sdk::HostRegistry::SetSystemService("vibrator", std::make_shared<sdk::BrowserVibrator>(page));
    sdk::HostObject vibrator = sdk::HostObject::CurrentActivity().GetSystemService("vibrator");
    EXPECT_EQ(vibrator.className(), sdk::kVibratorClass);
    EXPECT_EQ(vibrator.Call<bool>("hasVibrator"), api);
    vibrator.Call("vibrate", int64_t{30});
    vibrator.Call("vibrate", int64_t{1200});
    vibrator.Call("cancel");
    vibrator.Call("vibrate", 30);  // a 32-bit duration finds no method, as on the host
    // Cancel reaches the page as a duration of 0, and the 32-bit call adds nothing. Without the
    // API even the valid calls send nothing.
    const std::vector<int64_t> expected = api ? std::vector<int64_t>{30, 1200, 0} : std::vector<int64_t>{};
    EXPECT_EQ(sent, expected);
  }
  // Off the web this page has no vibration API.
  sdk::UseBrowserVibrator();
  EXPECT_FALSE(sdk::HostObject::CurrentActivity().GetSystemService("vibrator").Call<bool>("hasVibrator"));
}

TEST_F(SdkTest, NativeSplashPluginReportsBackByMethodName) {
  std::vector<std::string> messages;
  bool allOnMain = true;
  sdk::HostMessages::SetReceiver([&](const std::string& method, const std::string& message) {
    messages.push_back(method + ":" + message);
    allOnMain = allOnMain && engine::MainThread::IsMainThread();
  });
  const std::string unit = "0123456789abcdef0123456789abcdef";
  sdk::HostObject plugin(sdk::NativeSplashPlugin::kClassName, unit);
  ASSERT_FALSE(plugin.IsNull());
  EXPECT_FALSE(plugin.Call<bool>("isReady"));
  // Showing too early is answered with a message, the OnNativeSplashFailed that heads the list
  // below.
  plugin.Call("show");  // nothing to show yet
  plugin.Call("request", std::string("runner"), std::string(""));
  // Half of the 1 second that the load takes, so the ad is not ready until the second half has
  // passed.
  Net().AdvanceTime(0.5);
  EXPECT_FALSE(plugin.Call<bool>("isReady"));
  Net().AdvanceTime(0.5);
  EXPECT_TRUE(plugin.Call<bool>("isReady"));
  Frame();  // messages reach the game at the next frame
  plugin.Call("show");
  // Showing uses the ad up; another show would need a new request.
  EXPECT_FALSE(plugin.Call<bool>("isReady"));
  plugin.Call("destroy");
  Frame();
  // The receiver refers to locals of this test, so it is taken out before they go.
  sdk::HostMessages::SetReceiver({});
  // Each message carries the unit's id, and the order follows the calls: the early show, the load,
  // the second show and the destroy.
  EXPECT_EQ(messages, (std::vector<std::string>{"OnNativeSplashFailed:" + unit, "OnNativeSplashLoaded:" + unit,
                                                "OnNativeSplashImpression:" + unit, "OnNativeSplashClosed:" + unit}));
  EXPECT_TRUE(allOnMain);
}
