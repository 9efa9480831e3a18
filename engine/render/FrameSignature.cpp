#include "engine/render/FrameSignature.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UIDrawList.h"

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace engine {

namespace {

// The low 8 of a float's 24 significant bits are dropped: a change of less
// than about 1/30,000 of a value moves nothing by a visible fraction of a
// pixel, and rounding in game code (a pose set again each frame) makes such
// changes where nothing moves at all.
uint64_t Bits(float f) {
  uint32_t b = 0;
  std::memcpy(&b, &f, sizeof b);
  return b & ~0xffu;
}

uint64_t Pointer(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

void FrameSignature::Mix(uint64_t word) {
  // A multiply-rotate mix: one changed bit anywhere spreads over the whole digest.
  hash_ ^= word * 0x87c37b91114253d5ull;
  hash_ = (hash_ << 31) | (hash_ >> 33);
  hash_ = hash_ * 0x4cf5ad432745937full + 0x52dce729u;
}

void FrameSignature::AddFloats(const float* values, size_t count) {
  size_t i = 0;
  for (; i + 1 < count; i += 2) Mix(Bits(values[i]) | (Bits(values[i + 1]) << 32));
  if (i < count) Mix(Bits(values[i]));
}

void FrameSignature::AddView(const RenderFrame& view) {
  const CameraState& c = view.camera;
  // clang-format off
  const float camera[] = {c.position.x, c.position.y, c.position.z, c.rotation.x, c.rotation.y, c.rotation.z,
                          c.rotation.w, c.fieldOfView, c.nearClip, c.farClip, c.aspect, c.orthographicSize,
                          c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b, c.backgroundColor.a,
                          c.gradientTop.r, c.gradientTop.g, c.gradientTop.b, c.gradientTop.a,
                          c.gradientBottom.r, c.gradientBottom.g, c.gradientBottom.b, c.gradientBottom.a};
  // clang-format on
  AddFloats(camera, std::size(camera));
  AddInt(static_cast<int>(c.clearFlags) * 2 + (c.orthographic ? 1 : 0));
  const LightState& l = view.light;
  const float light[] = {l.direction.x, l.direction.y, l.direction.z, l.color.r,   l.color.g,   l.color.b,
                         l.color.a,     l.intensity,   l.ambient.r,   l.ambient.g, l.ambient.b, l.ambient.a};
  AddFloats(light, std::size(light));
  AddInt(view.width);
  AddInt(view.height);
}

void FrameSignature::AddContent(const RenderFrame& view) {
  const CameraState& c = view.camera;
  AddInt(static_cast<int64_t>(view.items.size()));
  for (const DrawItem& item : view.items) {
    Mix(Pointer(item.mesh));
    if (item.mesh) Mix(item.mesh->version() ^ (static_cast<uint64_t>(item.mesh->indices.size()) << 40));
    // Positions from the camera, so that the dropped bits stand for the same
    // share of the screen near and far.
    float world[16];
    std::memcpy(world, item.world.m, sizeof world);
    world[12] -= c.position.x;
    world[13] -= c.position.y;
    world[14] -= c.position.z;
    AddFloats(world, 16);
    const Material* m = item.material;
    Mix(Pointer(m));
    if (m == nullptr) continue;
    // A material's state is read here, not versioned: anything a setter changes shows up.
    Mix(Pointer(m->shader()));
    const Color& color = m->color();
    // clang-format off
    const float look[] = {color.r, color.g, color.b, color.a, m->mainTextureScale.x, m->mainTextureScale.y,
                          m->mainTextureOffset.x, m->mainTextureOffset.y};
    // clang-format on
    AddFloats(look, std::size(look));
    AddInt(m->renderQueue());
    if (const Texture* t = m->mainTexture().get()) Mix(Pointer(t) ^ (t->version() << 48));
    for (const auto& [key, value] : m->floats()) {
      Mix(std::hash<std::string>{}(key));
      Mix(Bits(value));
    }
  }
  AddInt(static_cast<int64_t>(view.particles.size()));
  for (const ParticleDraw& p : view.particles) {
    Mix(Pointer(p.material));
    if (p.material) {
      const Color& color = p.material->color();
      const float look[] = {color.r, color.g, color.b, color.a};
      AddFloats(look, std::size(look));
    }
    AddInt(static_cast<int64_t>(p.sprites.size()));
    for (const ParticleSprite& sprite : p.sprites) {
      const Vector3 at = sprite.position - c.position;
      const float look[] = {at.x,           at.y,           at.z,           sprite.size,    sprite.color.r,
                            sprite.color.g, sprite.color.b, sprite.color.a, sprite.rotation};
      AddFloats(look, std::size(look));
    }
  }
}

void FrameSignature::Add(const UIDrawList& list) {
  const auto& vertices = list.vertices();
  AddInt(static_cast<int64_t>(vertices.size()));
  static_assert(sizeof(UIVertex) == 8 * sizeof(float));
  if (!vertices.empty()) AddFloats(&vertices.front().position.x, vertices.size() * 8);
  for (const UIBatch& b : list.batches()) {
    const Texture* t = b.texture.get();
    Mix(Pointer(t));
    if (t) Mix(t->version());
    AddInt((static_cast<int64_t>(b.program) << 8) | (static_cast<int64_t>(b.blend) << 1) | (b.clipped ? 1 : 0));
    AddInt((static_cast<int64_t>(b.firstVertex) << 32) | static_cast<uint32_t>(b.vertexCount));
    if (b.clipped) {
      const float clip[] = {b.clipRect.x, b.clipRect.y, b.clipRect.width, b.clipRect.height};
      AddFloats(clip, std::size(clip));
    }
  }
}

}  // namespace engine
