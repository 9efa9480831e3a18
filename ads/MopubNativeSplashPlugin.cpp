/*
 * Forwards each method to the host plugin object, created with the unit id, as a call by name. The
 * name strings have to match the host's methods, which the compiler cannot check.
 */
#include "ads/MopubNativeSplashPlugin.h"

#include "sdk/host/NativeSplashPlugin.h"

MopubNativeSplashPlugin::MopubNativeSplashPlugin(const std::string& adUnitId)
    : plugin(sdk::NativeSplashPlugin::kClassName, adUnitId) {}

void MopubNativeSplashPlugin::Request(const std::string& keywords, const std::string& userDataKeywords) {
  plugin.Call("request", keywords, userDataKeywords);
}

void MopubNativeSplashPlugin::Show() { plugin.Call("show"); }

bool MopubNativeSplashPlugin::IsReady() const { return plugin.Call<bool>("isReady"); }

void MopubNativeSplashPlugin::Destroy() { plugin.Call("destroy"); }
