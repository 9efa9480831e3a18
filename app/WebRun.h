#pragma once
// The browser's run. Its data folder lives in browser storage, which loads
// asynchronously, and the page's animation frames drive the loop, so the run
// goes on after main returns. Built into the web release only.
#include "app/Options.h"

#include <filesystem>

namespace app {

// Takes the folder over from any other page (the player's own folder only),
// then opens the log, settings and save, the web shell and the first scene.
// Returns at once with the exit code for main; the game plays on.
int RunWeb(const Options& options, const std::filesystem::path& data);

}  // namespace app
