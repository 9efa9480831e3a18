#pragma once
// Developer tool: P saves a screenshot into the ScreenShot folder next to the
// data folder, named by the local time in 100 ns ticks since 1 January 0001.
#include "engine/core/GameObject.h"

#include <cstdint>
#include <filesystem>
#include <string>

class ScreenCut : public engine::Component {
 public:
  void Update() override;

  static std::filesystem::path Folder();
  // Local time as 100 ns ticks since midnight, 1 January of year 1.
  static int64_t LocalTicks();

 private:
  int64_t lastTicks_ = 0;  // two presses never share a name
};
