#pragma once
// What every shell does around its frame loop, the headless run, the window
// and the browser alike: bind the game to its services and load the first
// scene, say it is running, and let it all go after the quit.
#include "app/Options.h"
#include "app/Settings.h"
#include "sdk/ads/AdNetworkSettings.h"

namespace app {

// The local ad network's settings for this run, flags first (a recording keeps them).
sdk::AdNetworkSettings NetworkSettings(const Options& options, const Settings& settings);

// Binds the game to its services (ads, analytics, host objects) from the
// settings and flags, then loads the first scene.
void StartScene(const Options& options, const Settings& settings);

// Written straight to disk: scripts wait for this line before they signal us.
void LogRunning(const char* where);

// After the quit: the scenes go now, while the engine, the registries and the
// GL context are all still there, rather than in static destructors.
void EndRun(long frames);

}  // namespace app
