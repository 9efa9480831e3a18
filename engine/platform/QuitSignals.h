#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal) ask for a clean quit instead of killing the process, so
// the preferences get flushed. The handler only sets a flag; the shells poll
// it once a frame. A second signal kills as usual, in case the loop is stuck.
namespace engine::QuitSignals {

void Install();
void Uninstall();
bool Requested();
// Tests, and a shell that has acted on the request.
void Clear();

}  // namespace engine::QuitSignals
