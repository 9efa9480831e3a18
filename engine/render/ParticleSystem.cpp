/*
 * Each Simulate step ages and moves the live particles, drops the expired ones, then lets the
 * cycle clock release bursts and rate-driven particles through Spawn. playing_ and emitting_ are
 * separate states, so a stopped system goes on simulating until its last particle dies. New
 * particles enter only through Spawn, which holds Emit to maxParticles as well. For drawing, the
 * renderer finds the system on its own object and copies its sprites into the frame.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void ParticleSystem::Awake() {
  if (!GetComponent<ParticleSystemRenderer>()) {
    auto* r = gameObject()->AddComponent<ParticleSystemRenderer>();
    r->SetSharedMaterial(Material::Create("Particles"));
  }
}

void ParticleSystem::OnEnable() {
  // Pooled effects are switched off and on again: each activation starts afresh.
  if (playOnAwake) {
    // Play returns early while already emitting, so without this Stop a re-enabled system would
    // carry on mid-cycle with its old particles.
    Stop(true);
    Play();
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
  // A system that has stopped emitting but still has live particles gets past this test: it starts
  // a new cycle and keeps them.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  time_ = 0.0f;
  emitCarry_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  playing_ = !particles_.empty();
}

void ParticleSystem::Clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) { Spawn(count); }

float ParticleSystem::Vary(float value) {
  if (startVariation <= 0.0f) return value;
  std::uniform_real_distribution<float> d(-startVariation, startVariation);
  // With startVariation 0.2, a value of 5 comes out between 4 and 6.
  return value * (1.0f + d(rng_));
}

void ParticleSystem::Spawn(int count) {
  if (count <= 0 || !transform()) return;
  const Vector3 origin = transform()->position();
  const Quaternion rot = transform()->rotation();
  const Vector3 axis = (rot * direction).normalized();
  const Quaternion toAxis = Quaternion::FromToRotation(Vector3::up(), axis == Vector3::zero() ? Vector3::up() : axis);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // y below falls between cosSpread and 1: about 0.906 to 1 for 25 degrees, and -1 to 1, the whole
  // sphere, for 180.
  const float cosSpread = Mathf::Cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform over the spherical cap round +y, then turned onto the axis.
    const float y = 1.0f - unit(rng_) * (1.0f - cosSpread);
    const float r = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - y * y));
    const float phi = unit(rng_) * 2.0f * Mathf::PI;
    const Vector3 dir = toAxis * Vector3(r * Mathf::Cos(phi), y, r * Mathf::Sin(phi));
    Particle p;
    p.position = origin;
    if (shapeRadius > 0.0f) {
      Vector3 offset(unit(rng_) * 2 - 1, unit(rng_) * 2 - 1, unit(rng_) * 2 - 1);
      // The cube root stops particles crowding the centre: a draw of 0.125 gives half the radius,
      // which encloses an eighth of the volume.
      p.position += offset.normalized() * shapeRadius * Mathf::Pow(unit(rng_), 1.0f / 3.0f);
    }
    p.velocity = dir * Vary(startSpeed);
    // The floor keeps AppendSprites from dividing by a zero lifetime.
    p.lifetime = Mathf::Max(Vary(startLifetime), 1e-3f);
    p.size = Vary(startSize);
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the living first, so new ones start at their origin.
  const Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles for this step's
  // newcomers.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    float t = time_ + dt;
    // Bursts and the continuous rate, cycle by cycle when dt spans an end.
    while (true) {
      // With duration 1, time_ 0.9, dt 0.3 and rate 10, the first pass covers 0.9 to 1 and adds
      // about 1 to emitCarry_; the second covers 0 to 0.2 and adds about 2.
      const float cycleEnd = Mathf::Min(t, duration);
      std::vector<ParticleBurst> sorted = bursts;
      // nextBurst_ counts in this sorted order, not in the order of bursts, and is kept between
      // steps.
      std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
      while (nextBurst_ < sorted.size() && sorted[nextBurst_].time <= cycleEnd) Spawn(sorted[nextBurst_++].count);
      emitCarry_ += (cycleEnd - time_) * Mathf::Max(rateOverTime, 0.0f);
      const int n = static_cast<int>(emitCarry_);
      emitCarry_ -= static_cast<float>(n);
      Spawn(n);
      // The duration test also ends the loop for a looping system of zero duration, where
      // subtracting it from t would make no progress.
      if (t < duration || duration <= 0.0f) {
        time_ = t;
        break;
      }
      if (!looping) {
        time_ = duration;
        emitting_ = false;
        break;
      }
      t -= duration;
      time_ = 0.0f;
      nextBurst_ = 0;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  Bounds b(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
  float maxSize = 0.0f;
  for (const Particle& p : particles_) {
    b.Encapsulate(p.position);
    maxSize = Mathf::Max(maxSize, p.size);
  }
  b.Expand(maxSize * Mathf::Max(sizeOverLifetime.x, sizeOverLifetime.y));
  return b;
}

void ParticleSystem::AppendSprites(std::vector<ParticleSprite>& out) const {
  for (const Particle& p : particles_) {
    const float t = Mathf::Clamp01(p.age / p.lifetime);
    ParticleSprite s;
    s.position = p.position;
    s.size = p.size * Mathf::Lerp(sizeOverLifetime.x, sizeOverLifetime.y, t);
    s.color = p.color;
    s.color.a *= Mathf::Lerp(alphaOverLifetime.x, alphaOverLifetime.y, t);
    out.push_back(s);
  }
}

Bounds ParticleSystemRenderer::bounds() const {
  const auto* ps = GetComponent<ParticleSystem>();
  if (ps) return ps->bounds();
  return Bounds(transform() ? transform()->position() : Vector3::zero(), Vector3::zero());
}

void ParticleSystemRenderer::Submit(RenderFrame& frame) {
  const auto* ps = GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0) return;
  ParticleDraw draw;
  draw.material = &drawMaterial();
  ps->AppendSprites(draw.sprites);
  frame.particles.push_back(std::move(draw));
}

}  // namespace engine
