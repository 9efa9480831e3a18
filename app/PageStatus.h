#pragma once
// The game's state in a few words, as a JSON object: what the web page and
// its tests read (window.morphRunner.status) and what anyone watching a run
// would want to know at a glance.
#include <nlohmann/json.hpp>

namespace app {

// level, started (the run is live), panel (the topmost panel shown, "" for
// none), ad (the full-screen ad up, "" for none), shape ({x, y}: the body's
// scale, absent without a body), coins, insets ([top, right, bottom, left]:
// the safe area's insets the game keeps to, CSS pixels), hudTop (CSS pixels
// from the page's top to the HUD's top row, absent while no HUD is shown),
// paused (application pause), frame.
nlohmann::json PageStatus();

}  // namespace app
