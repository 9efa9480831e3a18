#pragma once
// The engine's one random generator. Seeded from the operating system unless
// a seed is given (--seed, tests).
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static void SeedFromSystem();
  // [a, b); a when b <= a.
  static int Range(int a, int b);
  // [a, b].
  static float Range(float a, float b);
  static float value();  // [0, 1]
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
};

// GUIDs come from their own generator, apart from Random, so drawing one
// never moves the game's sequence. It starts from the operating system; a
// seeded run seeds it too (from the run's seed), so the same seed gives the
// same GUIDs and whatever is ordered by them comes out the same.
class Guid {
 public:
  static std::string NewGuid();  // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"
  static void Seed(uint64_t seed);
};

}  // namespace engine
