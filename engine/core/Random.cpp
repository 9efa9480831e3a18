/*
 * Draws game numbers from one generator and GUIDs from another, so making a GUID never shifts the
 * sequence a game seed gives. Both start from the system's random source until seeded. The sphere
 * and circle methods retry until a point fits, so the count of numbers they use varies.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 gen(std::random_device{}());
  return gen;
}

}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

void Random::SeedFromSystem() { Generator().seed(std::random_device{}()); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, hence b - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(a, b - 1);
  return d(Generator());
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  // 24 random bits give every float step in [0, 1], both ends included.
  uint32_t bits = Generator()() >> 8;
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Dropping points outside the ball keeps the rest evenly spread; about 52% of tries pass.
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // Points within 0.01 of the centre are redrawn, as a near-zero vector has no reliable
    // direction.
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

namespace {
std::mt19937_64& GuidGenerator() {
  static std::mt19937_64 gen(std::random_device{}());
  return gen;
}
}  // namespace

void Guid::Seed(uint64_t seed) { GuidGenerator().seed(seed); }

std::string Guid::NewGuid() {
  std::mt19937_64& gen = GuidGenerator();
  uint64_t hi = gen(), lo = gen();
  // After both masks the third group starts with 4 and the fourth with 8, 9, a or b.
  hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
  return buf;
}

}  // namespace engine
