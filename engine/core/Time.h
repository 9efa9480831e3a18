#pragma once
// Frame time, written by the engine at the start of every frame.
namespace engine {

struct Time {
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
  static inline float deltaTime = 0.0f;          // scaled; fixedDeltaTime inside FixedUpdate
  static inline float unscaledDeltaTime = 0.0f;  // real frame time, capped
  static inline double time = 0.0;               // scaled seconds since start
  static inline double unscaledTime = 0.0;
  static inline float timeScale = 1.0f;  // 0 freezes scaled time and fixed steps
  static inline float fixedDeltaTime = 1.0f / 50.0f;
  static inline long frameCount = 0;
  static inline bool inFixedStep = false;
};

}  // namespace engine
