#pragma once
// What the autoplayer sees, as a player sees the screen: which panels are up,
// which buttons a tap would reach, the body's shape, the wall ahead and its
// hole, and whether the track ahead has a gap. Nothing here changes the game.
#include "engine/math/Vector2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class GameController;
class Player;
class Structure;

namespace autoplay {

struct SeenButton {
  engine::Button* button = nullptr;
  std::string name;
  engine::Vector2 at;  // where a finger taps it, in screen pixels
};

class ScreenReader {
 public:
  static engine::GameObject* Canvas();
  // A panel by name among the canvas's children, shown or not.
  static engine::GameObject* Panel(std::string_view name);
  static bool PanelShown(std::string_view name);

  // Buttons under `root` that a tap at their centre would press now: shown,
  // usable, and not covered by anything else.
  static std::vector<SeenButton> TappableButtons(const engine::GameObject* root);
  // The tappable button of that object name in the panel (names compare
  // without case), if any.
  static std::optional<SeenButton> Button(std::string_view panel, std::string_view name);
  // The first tappable button in the panel whose name contains `part`.
  static std::optional<SeenButton> ButtonContaining(std::string_view panel, std::string_view part);

  // A full-screen ad covers the game.
  static bool FullScreenAdUp();
  // Where to tap to close it, once it may be closed.
  static std::optional<engine::Vector2> AdCloseSpot();

  // Nothing of the UI lies under this point (a press there reaches the game).
  static bool FreeOfUI(engine::Vector2 screen);

  static GameController* Controller();
  static Player* Body();
  // The wall the body is heading for, from the player controller's projector.
  static Structure* WallAhead();
  // Whether the centre line of the track has no ground under it somewhere
  // from `from` to `to` units ahead of the body (negative: behind it).
  static bool GapAlong(const Player* body, float from, float to);
};

}  // namespace autoplay
