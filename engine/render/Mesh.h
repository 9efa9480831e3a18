#pragma once
// Triangle mesh data. Meshes are shared resources (std::shared_ptr<Mesh>);
// edit the arrays, then call MarkChanged() so the GPU copy is rebuilt.
// Triangles wind clockwise seen from the front, as left-handed engines do.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name(std::move(name)) {}
  // A copy has its own GPU data.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;   // one per position, or empty
  std::vector<Vector2> uvs;       // one per position, or empty
  std::vector<Color> colors;      // one per position, or empty (white)
  std::vector<uint32_t> indices;  // three per triangle

  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  void RecalculateBounds();
  // Smooth normals: the area-weighted average of the faces around each vertex.
  void RecalculateNormals();
  // Turns every triangle whose winding disagrees with its vertex normals.
  void FixWinding();
  // Bounds again, and a new version for the backends.
  void MarkChanged();
  uint64_t version() const { return version_; }

  // Backend data; only render backends touch it.
  mutable std::unique_ptr<GpuResource> gpu;

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace engine
