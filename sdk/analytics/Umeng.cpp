/*
 * Turns each call into one Analytics::Append under "umeng" and, while logEnabled is set, echoes
 * starts and sign-ins to the engine log. The flag begins as false, so a start is echoed only if
 * SetLogEnabled(true) ran before it.
 */
#include "sdk/analytics/Umeng.h"

#include "sdk/analytics/Analytics.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace sdk::Umeng {
namespace {

std::atomic<bool> logEnabled{false};

void Note(const std::string& what) {
  if (logEnabled) engine::Log::Info("Umeng: {}", what);
}

}  // namespace

void GA::Start(const std::string& appKey, const std::string& channelId) {
  // Keys are issued as 24 lower-case hexadecimal characters.
  bool wellFormed = appKey.size() == 24 && std::all_of(appKey.begin(), appKey.end(), [](char c) {
                      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                    });
  // A malformed key only earns this warning: the start is still appended and noted below.
  if (!wellFormed) engine::Log::Warn("Umeng: app key '{}' is not 24 lower-case hexadecimal characters", appKey);
  Analytics::Append("umeng", "Start", appKey, std::nullopt, {{"channel", channelId}});
  Note("started, channel " + channelId);
}

void GA::SetLogEnabled(bool enabled) {
  logEnabled = enabled;
  Analytics::Append("umeng", "SetLogEnabled", "", std::nullopt, {{"enabled", enabled}});
}

void GA::ProfileSignIn(const std::string& userId) {
  Analytics::Append("umeng", "ProfileSignIn", userId, std::nullopt, nullptr);
  Note("profile " + userId + " signed in");
}

}  // namespace sdk::Umeng
