#pragma once
// Background work where there are no threads. On the desktop the ad network's
// worker and the analytics writer run on threads of their own; in a browser
// (one thread) they register a pump instead, which the shell calls after each
// frame: never inside a frame, so never inside a game update. A pump hands
// its results to the game through MainThread::Post, exactly as a thread does.
#include <functional>

namespace engine::BetweenFrames {

// False in the web build. Tests may turn threads off before the services that
// ask are first used.
bool ThreadsAvailable();
void UseNoThreads();

// A pump is called after every frame until removed; returns its id.
int AddPump(std::function<void()> pump);
void RemovePump(int id);
// Shells without threads call this between frames.
void RunPumps();

}  // namespace engine::BetweenFrames
