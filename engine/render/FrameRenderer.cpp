/*
 * Works out camera matrices, screen-to-world conversions and frustum tests, and turns the items of
 * a frame into ordered device calls. DrawScene splits the items that survive culling into two
 * lists, sorts them by different rules and gathers neighbours into instanced draws; the backdrop
 * goes between the two lists and the particles come last. The list members are scratch space,
 * cleared and refilled as a scene is drawn, and they hold raw pointers into the frame, so its
 * contents must stay put during the call. Draw counts are differences from a baseline taken by
 * ResetStats, which therefore comes before the scenes to be counted.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/UIDrawList.h"

#include <algorithm>

namespace engine {

// ---- camera ----

Matrix4x4 CameraState::view() const {
  // The inverse of the camera's pose: the right-hand factor acts first, so the world is moved to
  // put the camera at the origin and then turned back.
  return Matrix4x4::Rotate(Quaternion::Inverse(rotation)) * Matrix4x4::Translate(-position);
}

Matrix4x4 CameraState::projection() const {
  if (orthographic) {
    // orthographicSize is half the view's height: size 5 with aspect 2 shows a box 20 wide and 10
    // high.
    const float h = orthographicSize, w = orthographicSize * aspect;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClip, farClip);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vector3 CameraState::WorldToScreenPoint(const Vector3& world, int width, int height) const {
  const Vector4 clip = viewProjection() * Vector4(world, 1.0f);
  // Depth is the distance along the camera's forward axis, not clip z, so the result can be passed
  // back to ScreenToWorldPoint. It is negative behind the camera, which callers must check before
  // using x and y.
  const float depth = Vector3::Dot(world - position, forward());
  // With w near zero the division would blow up; such a point gets screen position 0, 0 but keeps
  // its depth.
  if (Mathf::Abs(clip.w) < 1e-12f) return {0.0f, 0.0f, depth};
  const float nx = clip.x / clip.w, ny = clip.y / clip.w;
  // From -1..1 to pixels: nx 0.5 on a width of 800 gives 0.75 * 800 = 600.
  return {(nx * 0.5f + 0.5f) * static_cast<float>(width), (ny * 0.5f + 0.5f) * static_cast<float>(height), depth};
}

namespace {
// The view-space point at the screen position and forward distance.
Vector3 ViewPoint(const CameraState& c, float sx, float sy, float distance, int width, int height) {
  // Undoes the mapping in WorldToScreenPoint: 600 of 800 pixels gives 0.5 again. The floor of 1
  // avoids dividing by zero for an empty view.
  const float nx = sx / static_cast<float>(std::max(width, 1)) * 2.0f - 1.0f;
  const float ny = sy / static_cast<float>(std::max(height, 1)) * 2.0f - 1.0f;
  if (c.orthographic) return {nx * c.orthographicSize * c.aspect, ny * c.orthographicSize, distance};
  // Half the view's height at distance 1. A 90 degree field of view gives 1, so at distance 10 the
  // top edge lies 10 above the axis.
  const float t = Mathf::Tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {nx * t * c.aspect * distance, ny * t * distance, distance};
}
}  // namespace

Vector3 CameraState::ScreenToWorldPoint(const Vector3& screen, int width, int height) const {
  return position + rotation * ViewPoint(*this, screen.x, screen.y, screen.z, width, height);
}

Ray CameraState::ScreenPointToRay(const Vector2& screen, int width, int height) const {
  const Vector3 nearPoint = ViewPoint(*this, screen.x, screen.y, nearClip, width, height);
  // View space has the camera at its origin, so in perspective the near point doubles as the
  // direction through it. Orthographic rays all run parallel to forward and differ only in origin.
  const Vector3 dir = orthographic ? Vector3::forward() : nearPoint;
  return Ray(position + rotation * nearPoint, rotation * dir);
}

// ---- culling ----

Frustum::Frustum(const Matrix4x4& m) {
  // A clip-space point is inside when -w <= x, y, z <= w. Each sum or difference of rows is one of
  // those tests as a plane, so a dot product that is not negative means inside. The planes are not
  // normalised, as only the sign is used.
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  planes_[0] = r3 + r0;  // left
  planes_[1] = r3 - r0;  // right
  planes_[2] = r3 + r1;  // bottom
  planes_[3] = r3 - r1;  // top
  planes_[4] = r3 + r2;  // near
  planes_[5] = r3 - r2;  // far
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Vector4& p : planes_) {
    // How far the box extends along the plane's normal. For plane x + 5 >= 0 and centre x -7,
    // extent 1 gives -1 and the box is culled, while extent 3 gives 1 and it stays. A box outside
    // near a corner of the frustum can still pass, which costs a draw but loses nothing visible.
    const float reach = Mathf::Abs(p.x) * b.extents.x + Mathf::Abs(p.y) * b.extents.y + Mathf::Abs(p.z) * b.extents.z;
    if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& q) const {
  for (const Vector4& p : planes_) {
    if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0.0f) return false;
  }
  return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  const Vector3& e = local.extents;
  // Absolute values add up the reach of the three turned axes, giving an axis-aligned box around
  // the transformed one. Extents of 1 turned 45 degrees about z become about 1.41 in x and y.
  out.extents = {Mathf::Abs(m(0, 0)) * e.x + Mathf::Abs(m(0, 1)) * e.y + Mathf::Abs(m(0, 2)) * e.z,
                 Mathf::Abs(m(1, 0)) * e.x + Mathf::Abs(m(1, 1)) * e.y + Mathf::Abs(m(1, 2)) * e.z,
                 Mathf::Abs(m(2, 0)) * e.x + Mathf::Abs(m(2, 1)) * e.y + Mathf::Abs(m(2, 2)) * e.z};
  return out;
}

// ---- passes ----

void FrameRenderer::ResetStats(const RenderDevice& device) {
  stats_ = RenderStats();
  deviceCallsAtReset_ = device.drawCalls();
}

void FrameRenderer::Draw(RenderDevice& device, const RenderFrame& frame) {
  device.BeginFrame(frame.width, frame.height);
  // Taken after BeginFrame, so nothing that call does to the device's counter shows up in the
  // stats.
  ResetStats(device);
  DrawScene(device, frame);
  if (frame.ui) DrawUI(device, *frame.ui, frame.width, frame.height);
}

void FrameRenderer::DrawScene(RenderDevice& device, const RenderFrame& frame) {
  const CameraState& cam = frame.camera;
  device.Clear(cam);
  FrameConstants fc;
  fc.view = cam.view();
  fc.projection = cam.projection();
  fc.viewProjection = fc.projection * fc.view;
  fc.cameraPosition = cam.position;
  fc.light = frame.light;
  device.SetFrameConstants(fc);

  const Frustum frustum(fc.viewProjection);
  const Vector3 forward = cam.forward();
  opaque_.clear();
  transparent_.clear();
  batchMaterials_.clear();
  for (const DrawItem& item : frame.items) {
    // Items with nothing to draw count as neither drawn nor culled.
    if (!item.mesh || !item.material || item.mesh->indices.empty()) continue;
    if (frame.cull && !frustum.Intersects(TransformBounds(item.mesh->bounds(), item.world))) {
      ++stats_.itemsCulled;
      continue;
    }
    ++stats_.itemsDrawn;
    if (item.material->isTransparent()) {
      // Sorted by the centre of the bounds, since a mesh's pivot may lie far from its visible
      // part.
      const Vector3 centre = item.world.MultiplyPoint3x4(item.mesh->bounds().center);
      transparent_.push_back({Vector3::Dot(centre - cam.position, forward), &item});
    } else {
      opaque_.push_back({BatchMaterial(item.material), &item});
    }
  }

  // Opaque: same queue, shader, look and mesh end up side by side, and
  // each run of them is one instanced draw.
  auto key = [](const std::pair<const Material*, const DrawItem*>& d) {
    // The queue leads because it sets the drawing order. Pointer order after that is arbitrary and
    // serves only to bring equal entries together.
    return std::make_tuple(d.first->renderQueue(), d.first->shader(), d.first, d.second->mesh);
  };
  std::sort(opaque_.begin(), opaque_.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  for (size_t i = 0; i < opaque_.size();) {
    size_t j = i;
    while (j < opaque_.size() && opaque_[j].second->mesh == opaque_[i].second->mesh &&
           opaque_[j].first == opaque_[i].first) {
      ++j;
    }
    // Near to far inside the batch, so the depth test rejects hidden pixels
    // before they are shaded (a large win on software rasterisers).
    std::sort(opaque_.begin() + static_cast<std::ptrdiff_t>(i), opaque_.begin() + static_cast<std::ptrdiff_t>(j),
              [&](const auto& a, const auto& b) {
                return Vector3::Dot(a.second->world.GetPosition() - cam.position, forward) <
                       Vector3::Dot(b.second->world.GetPosition() - cam.position, forward);
              });
    // Each colour comes from the item's own material, because the batch material may stand for
    // several that differ in colour.
    instances_.clear();
    for (size_t k = i; k < j; ++k)
      instances_.push_back({opaque_[k].second->world, opaque_[k].second->material->color()});
    device.DrawMesh(*opaque_[i].second->mesh, *opaque_[i].first, instances_.data(),
                    static_cast<int>(instances_.size()));
    ++stats_.opaqueBatches;
    i = j;
  }

  device.DrawBackdrop(cam);

  // Transparent: by queue, then far to near. Neighbours that share the mesh
  // and draw alike still go as one draw; instances keep their order.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const auto& a, const auto& b) {
    int qa = a.second->material->renderQueue(), qb = b.second->material->renderQueue();
    if (qa != qb) return qa < qb;
    // Equal depths keep the order of frame.items, as the sort is stable.
    return a.first > b.first;
  });
  for (size_t i = 0; i < transparent_.size();) {
    size_t j = i;
    instances_.clear();
    const DrawItem* first = transparent_[i].second;
    // Only neighbours merge, to keep the depth order: A A B A becomes three draws. A material must
    // draw like itself, or j would never move past i.
    while (j < transparent_.size() && transparent_[j].second->mesh == first->mesh &&
           transparent_[j].second->material->DrawsLike(*first->material)) {
      instances_.push_back({transparent_[j].second->world, transparent_[j].second->material->color()});
      ++j;
    }
    device.DrawMesh(*first->mesh, *first->material, instances_.data(), static_cast<int>(instances_.size()));
    ++stats_.transparentDraws;
    i = j;
  }

  // Particles: camera-facing squares built here, so every backend gets triangles.
  const Vector3 right = cam.rotation * Vector3::right(), up = cam.rotation * Vector3::up();
  for (const ParticleDraw& pd : frame.particles) {
    if (!pd.material || pd.sprites.empty()) continue;
    sprites_.clear();
    for (const ParticleSprite& s : pd.sprites) {
      if (s.color.a <= 0.0f || s.size <= 0.0f) continue;
      sprites_.push_back({Vector3::Dot(s.position - cam.position, forward), &s});
    }
    // Additive blending gives the same sum in any order, so the sort is skipped.
    if (pd.material->shader()->blend() != BlendMode::Additive) {
      std::stable_sort(sprites_.begin(), sprites_.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
    }
    particleVertices_.clear();
    for (const auto& [depth, s] : sprites_) {
      // Drops the whole sprite when its centre is behind the camera or closer than the near plane.
      if (depth < cam.nearClip) continue;
      Vector3 r = right, u = up;
      if (s->rotation != 0.0f) {
        const float a = s->rotation * Mathf::Deg2Rad, c = Mathf::Cos(a), sn = Mathf::Sin(a);
        // Turns both axes within the camera's plane: at 90 degrees r becomes up and u becomes
        // minus right.
        r = right * c + up * sn;
        u = up * c - right * sn;
      }
      const float h = s->size * 0.5f;
      const Vector3 p = s->position;
      const ParticleVertex v0{p - r * h - u * h, {0, 0}, s->color}, v1{p + r * h - u * h, {1, 0}, s->color};
      const ParticleVertex v2{p + r * h + u * h, {1, 1}, s->color}, v3{p - r * h + u * h, {0, 1}, s->color};
      particleVertices_.insert(particleVertices_.end(), {v0, v1, v2, v0, v2, v3});
    }
    if (particleVertices_.empty()) continue;
    device.DrawParticles(*pd.material, particleVertices_.data(), static_cast<int>(particleVertices_.size()));
    ++stats_.particleDraws;
  }
  // Assigned, not added, because the baseline already spans all scenes since the reset.
  stats_.drawCalls = device.drawCalls() - deviceCallsAtReset_;
}

const Material* FrameRenderer::BatchMaterial(const Material* material) {
  // Items of one material tend to come together: the newest answer is tried first.
  if (!batchMaterials_.empty() && batchMaterials_.back().first == material) return batchMaterials_.back().second;
  for (const auto& [known, batch] : batchMaterials_) {
    if (known == material) return batch;
  }
  const Material* batch = material;
  // No answer for this pointer yet, so look for an earlier material that draws like it. If red A
  // came first and blue B is alike but for colour, B goes by A and both share a batch; otherwise
  // the material stands for itself.
  for (const auto& [known, other] : batchMaterials_) {
    if (other->DrawsLike(*material)) {
      batch = other;
      break;
    }
  }
  batchMaterials_.push_back({material, batch});
  return batch;
}

void FrameRenderer::DrawUI(RenderDevice& device, const UIDrawList& list, int width, int height) {
  if (!list.empty()) {
    device.DrawUI(list, width, height);
    stats_.uiBatches += static_cast<int>(list.batches().size());
  }
  // Computed again because DrawScene stored its count before the UI was drawn.
  stats_.drawCalls = device.drawCalls() - deviceCallsAtReset_;
}

}  // namespace engine
