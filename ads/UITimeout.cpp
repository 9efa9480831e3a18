#include "ads/UITimeout.h"

#include "engine/core/Time.h"

#include <cmath>

using namespace engine;

void UITimeout::OnEnable() { time = 0.0f; }

void UITimeout::End() { time = timeout; }

std::string UITimeout::PercentText(float progress) {
  // The small slack keeps 0.29 * 100 from reading 28 through float rounding;
  // 99.9 % still reads 99.
  int percent = static_cast<int>(std::trunc(static_cast<double>(progress) * 100.0 + 1e-4));
  return std::to_string(percent) + "%";
}

void UITimeout::Update() {
  // Finished, stopped, or a duration of 0 (or less): nothing to count.
  if (!(time < timeout)) return;
  time += Time::deltaTime;
  // Landing on the duration exactly is expiry too: the check above would
  // otherwise stop the countdown there without its event.
  bool expired = time >= timeout;
  if (expired) time = timeout;
  float progress = time / timeout;
  if (Image* image = imageProgess.get()) image->SetFillAmount(progress);
  if (Text* text = textPercent.get()) text->SetText(PercentText(progress));
  // After the display, so a listener that hides us leaves it at 100%.
  if (expired) EventTimeout.Invoke();
}
