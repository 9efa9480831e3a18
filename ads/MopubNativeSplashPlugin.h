#pragma once
// Drives the host's MoPub native-splash plugin object by method name. Calls
// on a plugin that could not be created do nothing (IsReady reads false).
#include "sdk/host/HostObject.h"

#include <string>

class MopubNativeSplashPlugin {
 public:
  explicit MopubNativeSplashPlugin(const std::string& adUnitId);

  void Request(const std::string& keywords, const std::string& userDataKeywords);
  void Show();
  bool IsReady() const;
  void Destroy();

 private:
  sdk::HostObject plugin;
};
