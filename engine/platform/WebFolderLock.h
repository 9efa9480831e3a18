#pragma once
// One playing page per data folder (web build only), the browser's
// counterpart of the desktop's FolderLock: two pages saving to the same
// IndexedDB database would undo each other's progress. The page that holds
// the folder's lock (the Web Locks API; without it, a heartbeat in
// localStorage with messages between the pages) plays; another shows the
// page's "open in another tab" card, whose button asks the holder to give the
// game up, and plays once the holder has gone. The holder saves, stops
// writing and only then lets the lock go, so the new page loads the last save
// and there are never two writers.
#include <functional>
#include <string>

namespace engine::WebFolderLock {

// Asks for the lock of `folder`. `held` runs once this page holds it (at
// once, or after the player took the game over here); `giveUp(release)` runs
// when another page takes it over: stop writing, then call release().
void Acquire(const std::string& folder, std::function<void()> held,
             std::function<void(std::function<void()> release)> giveUp);

}  // namespace engine::WebFolderLock
