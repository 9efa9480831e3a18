#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine::QuitSignals {
namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void OnQuitSignal(int signal) {
  requested = 1;
  std::signal(signal, SIG_DFL);  // the next one is not caught
}

}  // namespace

void Install() {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGHUP, OnQuitSignal);  // the terminal was closed
}

void Uninstall() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

bool Requested() { return requested != 0; }

void Clear() { requested = 0; }

}  // namespace engine::QuitSignals
