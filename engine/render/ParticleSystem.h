#pragma once
// Simple particles: bursts and continuous emission from the object's
// position, in world space, simulated in scaled time during Update. Drawn
// by the ParticleSystemRenderer beside it (added in Awake if missing), whose
// material colour tints every particle.
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 10;
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::white();
};

class ParticleSystem : public Component {
 public:
  // One cycle; a looping system starts the next at once.
  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;  // starts (afresh) whenever the object becomes active
  float startLifetime = 1.0f;
  float startSpeed = 5.0f;
  float startSize = 0.2f;
  // Each start value varies at random by up to this share of itself (0..1).
  float startVariation = 0.0f;
  Color startColor = Color::white();
  // Multiplies gravity (-9.81 along y).
  float gravityModifier = 0.0f;
  // Particles leave along the object's local direction, spread in a cone of
  // this half-angle in degrees (180: every way).
  Vector3 direction = Vector3::up();
  float spreadAngle = 25.0f;
  // They start within a sphere of this radius round the object.
  float shapeRadius = 0.0f;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  // Multipliers at birth and at death, blended over each particle's life.
  Vector2 sizeOverLifetime{1.0f, 1.0f};
  Vector2 alphaOverLifetime{1.0f, 0.0f};

  void Play();
  // Stops emitting; the live particles finish their lives unless clear is set.
  void Stop(bool clear = false);
  void Clear();
  // Emits now, whether playing or not.
  void Emit(int count);
  // Playing, or stopped emitting with particles still alive.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by dt seconds; Update calls it with the scaled frame time.
  void Simulate(float dt);
  Bounds bounds() const;
  void AppendSprites(std::vector<ParticleSprite>& out) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Spawn(int count);
  float Vary(float value);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  size_t nextBurst_ = 0;
  std::minstd_rand rng_{0x5eed};  // own stream: particles never shift the game's random numbers
};

class ParticleSystemRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Submit(RenderFrame& frame) override;
};

}  // namespace engine
