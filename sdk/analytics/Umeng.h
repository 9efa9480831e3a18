#pragma once
// The second analytics service, in the shape of its host SDK (Umeng.GA).
// Main thread.
#include <string>

namespace sdk::Umeng {

class GA {
 public:
  static void Start(const std::string& appKey, const std::string& channelId);
  // The service's own console log, off by default.
  static void SetLogEnabled(bool enabled);
  static void ProfileSignIn(const std::string& userId);
};

}  // namespace sdk::Umeng
