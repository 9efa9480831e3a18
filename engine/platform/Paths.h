#pragma once
// Where the application keeps its files. The app picks the data folder once at
// start-up; everything else (preferences, analytics, screenshots) asks here.
#include <filesystem>
#include <string>

namespace engine::Paths {

// $XDG_DATA_HOME/<appName> when that variable holds an absolute path, else
// $HOME/.local/share/<appName>; empty when neither variable helps.
std::filesystem::path DefaultDataFolder(const std::string& appName);

// Creates the folder and its parents if missing. Returns "" on success, else
// why it could not be made (e.g. "Permission denied", "not a folder").
std::string EnsureFolder(const std::filesystem::path& folder);

void SetDataFolder(const std::filesystem::path& folder);
// The folder set above; the current directory until then.
const std::filesystem::path& DataFolder();

}  // namespace engine::Paths
