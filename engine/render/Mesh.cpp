/*
 * Copies meshes, derives bounds and normals from the vertex arrays, and issues the version numbers
 * by which a GPU copy is matched to its data. Recalculating normals or fixing winding edits the
 * arrays without issuing a new version, so MarkChanged has to come after them.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

namespace {
uint64_t NextVersion() {
  // Unique across meshes, so a GPU copy can never match another mesh's data.
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      bounds_(other.bounds_),
      version_(NextVersion()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  // Self-assignment would otherwise drop the GPU copy and issue a new version for unchanged data.
  if (this == &other) return *this;
  name = other.name;
  positions = other.positions;
  normals = other.normals;
  uvs = other.uvs;
  colors = other.colors;
  indices = other.indices;
  bounds_ = other.bounds_;
  gpu.reset();
  version_ = NextVersion();
  return *this;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = positions[0], mx = positions[0];
  for (const Vector3& p : positions) {
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Clockwise winding: this cross product points out of the front face.
    Vector3 n = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product is added unnormalised: its length is twice the triangle's area, which
    // gives the weighting, and a degenerate triangle adds nothing.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) n = n.normalized();
}

void Mesh::FixWinding() {
  // Without one normal per position there is nothing to judge by, so the indices stay as they are.
  if (normals.size() != positions.size()) return;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    Vector3 avg = normals[a] + normals[b] + normals[c];
    // Swapping two corners reverses the triangle; a dot of exactly zero leaves it alone.
    if (Vector3::Dot(face, avg) < 0.0f) std::swap(indices[i + 1], indices[i + 2]);
  }
}

void Mesh::MarkChanged() {
  RecalculateBounds();
  version_ = NextVersion();
}

}  // namespace engine
