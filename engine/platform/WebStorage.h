#pragma once
// Browser storage for the data folder (web build only). The folder lives in
// Emscripten's in-memory file system, so every write (the preference store's
// write-sync-rename included) is done at once; between frames, files changed
// since the last save are copied to IndexedDB in one transaction, so a tab
// closed at any moment leaves the last whole save there, never a mix. With
// storage blocked the game plays on from memory and the player is told once.
#include <functional>
#include <string>

namespace engine::WebStorage {

// Mounts browser storage at `folder` and loads what was saved there; calls
// `ready(persistent)` once that is done (false: storage is blocked).
void Mount(const std::string& folder, std::function<void(bool persistent)> ready);
bool persistent();
// Starts saving changed files unless a save is under way (then another
// follows it). Runs between frames by itself once mounted; call it after a
// flush that must not wait for the next frame (the page being hidden).
void SaveChanges();
// Nothing written since the last completed save.
bool saved();
// Called on the main thread after each completed save.
void OnSaved(std::function<void()> listener);

}  // namespace engine::WebStorage
