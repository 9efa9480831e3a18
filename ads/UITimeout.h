#pragma once
// A countdown with an optional progress image and percent text. It starts
// afresh each time it is shown and raises EventTimeout once when time is up;
// End() stops it quietly. Counts scaled game time.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class UITimeout : public engine::Component {
 public:
  engine::Event<> EventTimeout;
  float timeout = 5.0f;                        // seconds
  engine::Handle<engine::Image> imageProgess;  // optional: fill amount 0..1
  engine::Handle<engine::Text> textPercent;    // optional: "37%"
  float time = 0.0f;                           // seconds since shown

  // Stops without raising EventTimeout; the display keeps its last value.
  void End();

  // The text for a progress of 0..1: whole percent, truncated ("99%" at 0.999).
  static std::string PercentText(float progress);

  void OnEnable() override;
  void Update() override;
};
