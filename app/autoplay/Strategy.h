#pragma once
// The autoplayer's ways of playing. Each frame, before the frame's input is
// applied, a strategy looks at the screen (ScreenReader) and acts only with
// the finger (Pointer): taps on what is shown, drags on the track.
#include "app/autoplay/Pointer.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

#include <array>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>

class Structure;

namespace autoplay {

// Every panel the game shows by name, topmost first where they overlap.
inline constexpr const char* kPanels[] = {"PausePanel",   "SkinPanel", "PrizeMachinePanel",      "RevivePanel",
                                          "RestartPanel", "NextPanel", "RewardLevelFinishPanel", "StartPanel",
                                          "MainPanel"};

// What a strategy has at hand: the finger, its own dice (never the game's,
// so its choices leave the level layouts alone) and a memory of the screen.
class Play {
 public:
  explicit Play(uint32_t seed) : rng(seed) {}

  Pointer pointer;
  std::mt19937 rng;
  double now = 0.0;  // unscaled seconds: a pause does not stop the player

  // Called first in each frame: notes which panels came up or went.
  void Look();
  // Seconds since the panel came up, or -1 while it is hidden.
  double ShownFor(std::string_view panel) const;
  // How many times the panel has come up so far (this showing included).
  int Showings(std::string_view panel) const;
  // The topmost panel shown, or "" when none.
  std::string_view Top() const;

  // A finger needs a moment between taps, and a screen a moment to react.
  bool CanTap(double gap = 0.35) const { return !pointer.held() && now - lastTap_ >= gap; }
  bool Tap(const std::optional<SeenButton>& button);
  bool Tap(engine::Vector2 at);
  // Closes a full-screen ad once it offers its close button (and a video has
  // paid). True while an ad is up.
  bool HandleAd();
  // The splash screen before the game: closes its ad card once it offers
  // the close button. True while the splash is up.
  bool HandleSplash(bool closeIt);

  double Random(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  bool Chance(double p) { return Random(0.0, 1.0) < p; }

 private:
  struct Seen {
    double since = -1.0;
    int count = 0;
  };
  // The panel's index in kPanels, or -1.
  static int IndexOf(std::string_view panel);
  std::array<Seen, std::size(kPanels)> panels_{};
  // Where each panel was last found: panels stay where they are.
  std::array<engine::Handle<engine::GameObject>, std::size(kPanels)> panelObjects_;
  double lastTap_ = -1e9;
  double closeSeen_ = -1.0;
};

// Keeps the body in the shape the track ahead asks for: the fitting height
// for the next wall's hole, flat and wide over a gap, held by one long drag.
class Steering {
 public:
  void Frame(Play& play);
  void LetGo(Play& play) { play.pointer.Release(); }
  // The height the body is steered to this frame (0: not steering).
  float target() const { return target_; }

 private:
  float TargetHeight();
  engine::Handle<Structure> wall_;
  float target_ = 0.0f;
};

class Strategy {
 public:
  virtual ~Strategy() = default;
  virtual void Frame(Play& play) = 0;
};

// Plays well: every wall clean, every bridge crossed, every video watched,
// the shop and the prize machine used, a pause now and then.
class BestStrategy : public Strategy {
 public:
  void Frame(Play& play) override;

 private:
  void StartScreen(Play& play);
  void Shop(Play& play);
  void PrizeMachine(Play& play);
  void Payout(Play& play, const char* panel, const char* fivefold);
  void Once(Play& play, const char* panel, const char* button);

  Steering steering_;
  std::map<std::string, int> doneFor_;  // panel → the showing already acted on
  int shopDecidedFor_ = 0;
  int pauseFor_ = 0;     // the start-screen showing whose run gets a pause
  bool paused_ = false;  // the pause of that run was taken
  double lastAction_ = -1e9;
  int refillsFor_ = 0;
  int refills_ = 0;
};

// Starts, claims the plain way, never drags: hits walls, falls through gaps,
// revives when offered, restarts otherwise.
class IdleStrategy : public Strategy {
 public:
  void Frame(Play& play) override;

 private:
  std::map<std::string, int> doneFor_;
};

// Random drags, taps and pauses, for soak runs.
class RandomStrategy : public Strategy {
 public:
  void Frame(Play& play) override;

 private:
  double nextAction_ = 0.0;
  double releaseAt_ = -1.0;
  float dragSpeed_ = 0.0f;
};

}  // namespace autoplay
