/*
 * Saves a screenshot when P is pressed: Update makes sure the folder exists, builds a file name
 * from LocalTicks and hands the full path to ScreenCapture.
 */
#include "ui/screens/ScreenCut.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/ScreenCapture.h"

#include <chrono>
#include <ctime>

using namespace engine;

// Beside the preferences, in the data folder, where the README says to look.
std::filesystem::path ScreenCut::Folder() { return Paths::DataFolder() / "ScreenShot"; }

// Adds three parts: the days before 1970, the zone's offset from UTC and the time since 1970 in
// 100 ns units. At UTC+1, tm_gmtoff is 3600, which adds 36,000,000,000 ticks.
int64_t ScreenCut::LocalTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
  constexpr int64_t kEpochDays = 719162;
  constexpr int64_t kTicksPerSecond = 10'000'000;
  const int64_t utcTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  return (kEpochDays * 86400 + local.tm_gmtoff) * kTicksPerSecond + utcTicks;
}

void ScreenCut::Update() {
  if (!Input::GetKeyDown(KeyCode::P)) return;
  const std::filesystem::path folder = Folder();
  if (std::string why = Paths::EnsureFolder(folder); !why.empty()) {
    Log::Error("ScreenCut: cannot make {}: {}", folder.string(), why);
    return;
  }
  int64_t ticks = LocalTicks();
  // Local time can repeat or step back, as when summer time ends; counting on from the last name
  // keeps names rising.
  if (ticks <= lastTicks_) ticks = lastTicks_ + 1;
  lastTicks_ = ticks;
  const std::string path = (folder / (std::to_string(ticks) + ".png")).string();
  Log::Info("ScreenImage={}", path);
  ScreenCapture::CaptureScreenshot(path);
}
