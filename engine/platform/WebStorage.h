#pragma once
// Browser storage for the data folder (web build only). The folder lives in
// Emscripten's in-memory file system, so every write (the preference store's
// write-sync-rename included) is done at once; between frames, files changed
// since the last save are copied to IndexedDB (database named after the
// folder, store FILE_DATA, one entry a file) in one transaction, so a tab
// closed at any moment leaves the last whole save there, never a mix.
// With storage blocked the game plays on from memory and the player is told
// once. A failed save is told once too and tried again after a growing wait
// (never every frame) until one lands; a stored entry that cannot be read
// back is moved aside, as a broken save file is, and the rest loads.
#include <functional>
#include <string>

namespace engine::WebStorage {

// Loads what was saved for `folder` into it; calls `ready(persistent)` once
// that is done (false: storage is blocked, the folder is memory only).
void Mount(const std::string& folder, std::function<void(bool persistent)> ready);
bool persistent();
// Starts saving changed files unless a save is under way (then another
// follows it) or a failed one waits to be tried again. Runs between frames by
// itself once mounted; call it after a flush that must not wait for the next
// frame (the page being hidden).
void SaveChanges();
// What the folder holds is what IndexedDB holds (nothing written since the
// last save that landed, and the database still there).
bool saved();
// Called on the main thread after each save ends, landed or not.
void OnSaved(std::function<void()> listener);
// Saves what changed (a failed save is tried once more at once), then writes
// nothing more: another page takes the game over. `done` runs after that last
// save has landed or failed.
void Close(std::function<void()> done);

}  // namespace engine::WebStorage
