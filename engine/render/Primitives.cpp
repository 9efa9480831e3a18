/*
 * Generates basic solids and flat sheets as new meshes with positions, normals, UVs and indices.
 * Each generator fills its own Builder and returns through Done, which turns triangles to agree
 * with their vertex normals and then computes the bounds. So the normals must point outwards
 * before Done runs, while the corner order of a triangle is free. Vertices are repeated wherever a
 * normal or UV has to differ at the same point, as at hard edges and texture seams. Segment counts
 * below a shape's minimum are raised to it.
 */
#include "engine/render/Primitives.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine::Primitives {

namespace {

struct Builder {
  std::shared_ptr<Mesh> mesh;
  explicit Builder(const char* name) : mesh(std::make_shared<Mesh>(name)) {}

  // Appends to all three arrays together, which keeps them the same length; FixWinding does
  // nothing when normals and positions differ in number. The returned index is what Tri and
  // QuadIdx take.
  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh->positions.push_back(p);
    mesh->normals.push_back(n);
    mesh->uvs.push_back(uv);
    return static_cast<uint32_t>(mesh->positions.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { mesh->indices.insert(mesh->indices.end(), {a, b, c}); }
  // The corners must follow one another around the quad, since it is split along the diagonal from
  // a to c.
  void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A flat face from corners given in order around it.
  void FlatFace(std::initializer_list<Vector3> corners, std::initializer_list<Vector2> uvs) {
    // Room for eight corners at most, and the normal below needs at least three. The corners
    // should lie in one plane, as the first three decide the normal for the whole face.
    Vector3 pts[8];
    Vector2 tex[8];
    int n = 0;
    for (const Vector3& p : corners) pts[n++] = p;
    int k = 0;
    for (const Vector2& t : uvs) tex[k++] = t;
    Vector3 normal = Vector3::Cross(pts[1] - pts[0], pts[2] - pts[0]).normalized();
    uint32_t first = Vertex(pts[0], normal, tex[0]);
    for (int i = 1; i < n; ++i) Vertex(pts[i], normal, tex[i]);
    // A fan around the first corner, so the outline must be convex: four corners give the
    // triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < n; ++i) Tri(first, first + i, first + i + 1);
  }
  std::shared_ptr<Mesh> Done() {
    // The generators below think in positions and normals; winding follows.
    mesh->FixWinding();
    // Comes after the last edit, so that the new version covers the final indices.
    mesh->MarkChanged();
    return mesh;
  }
};

// The six faces of an axis-aligned box: normal, and the two in-face axes.
struct FaceAxes {
  Vector3 n, u, v;
};
// In each row u cross v is the opposite of n, so a quad laid out along u and then v starts out
// wound backwards and Done turns it. Changing the sign of an axis mirrors the texture on that face
// but cannot turn the face inside out.
constexpr FaceAxes kFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

Vector3 Abs(const Vector3& v) { return {Mathf::Abs(v.x), Mathf::Abs(v.y), Mathf::Abs(v.z)}; }

}  // namespace

std::shared_ptr<Mesh> Box(const Vector3& size) {
  Builder b("Box");
  const Vector3 h = size * 0.5f;
  for (const FaceAxes& f : kFaces) {
    // Scaling by the half-size leaves the centre of the face and its two half-edges; for size (2,
    // 4, 6) the +x face has its centre at (1, 0, 0) and half-edges of 3 along z and 2 along y.
    const Vector3 c = Vector3::Scale(f.n, h);
    const Vector3 u = Vector3::Scale(f.u, h), v = Vector3::Scale(f.v, h);
    uint32_t i0 = b.Vertex(c - u - v, f.n, {0, 0});
    uint32_t i1 = b.Vertex(c + u - v, f.n, {1, 0});
    uint32_t i2 = b.Vertex(c + u + v, f.n, {1, 1});
    uint32_t i3 = b.Vertex(c - u + v, f.n, {0, 1});
    b.QuadIdx(i0, i1, i2, i3);
  }
  return b.Done();
}

std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments, bool pivotAtBase) {
  Builder b("RoundedBox");
  const Vector3 h = Abs(size) * 0.5f;
  // The radius cannot exceed the smallest half-extent, or the inner box would have a negative
  // size. At that limit the inner box is flat along that axis.
  const float r = Mathf::Clamp(radius, 0.0f, Mathf::Min({h.x, h.y, h.z}));
  segments = std::max(segments, 1);
  const Vector3 inner = h - Vector3(r, r, r);
  const Vector3 lift = pivotAtBase ? Vector3(0, h.y, 0) : Vector3::zero();

  // Grid coordinates along one half-extent: spaced so the rounded band is cut
  // into equal angles once the points are pushed out onto the rounding.
  auto axisStops = [&](float half) {
    std::vector<float> s;
    const float in = half - r;
    // With half 1, radius 0.5 and two segments the stops are -1, -0.71, -0.5, 0.5, 0.71 and 1.
    // Tangents of 0, 22.5 and 45 degrees make the steps equal in angle, and 45 degrees is where
    // the neighbouring face takes over.
    for (int k = segments; k >= 0; --k) s.push_back(-in - r * Mathf::Tan(k * Mathf::PI * 0.25f / segments));
    for (int k = 0; k <= segments; ++k) s.push_back(in + r * Mathf::Tan(k * Mathf::PI * 0.25f / segments));
    return s;
  };

  for (const FaceAxes& f : kFaces) {
    const float hu = Vector3::Dot(Abs(f.u), h), hv = Vector3::Dot(Abs(f.v), h), hn = Vector3::Dot(Abs(f.n), h);
    std::vector<float> su = axisStops(hu), sv = axisStops(hv);
    const uint32_t first = static_cast<uint32_t>(b.mesh->positions.size());
    const int cols = static_cast<int>(su.size()), rows = static_cast<int>(sv.size());
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < cols; ++i) {
        // A point on the plain box, then pulled in to the inner box and pushed
        // back out by the radius along the direction between them.
        Vector3 p = f.n * hn + f.u * su[i] + f.v * sv[j];
        // Clamping to the inner box finds its nearest point to p. Over the flat middle only the
        // face axis differs, so the direction there is the face normal; near an edge or corner it
        // tilts outwards.
        Vector3 core = Vector3::Max(-inner, Vector3::Min(p, inner));
        Vector3 dir = (p - core).normalized();
        // With a radius of zero the inner box is the full box and p lies on it, so there is no
        // direction to take and the face normal stands in.
        if (dir == Vector3::zero()) dir = f.n;
        Vector3 pos = core + dir * r;
        // Taken from the grid position before rounding, so the texture spans 0 to 1 across the
        // face.
        Vector2 uv((su[i] + hu) / (2 * hu), (sv[j] + hv) / (2 * hv));
        b.Vertex(pos + lift, dir, uv);
      }
    }
    for (int j = 0; j + 1 < rows; ++j) {
      for (int i = 0; i + 1 < cols; ++i) {
        // Rows are cols vertices apart, so a + cols is the point next to a along v. Stops that
        // coincide, as with a zero radius, give triangles without area, which FixWinding leaves
        // alone.
        uint32_t a = first + j * cols + i;
        b.QuadIdx(a, a + 1, a + 1 + cols, a + cols);
      }
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
  Builder b("Cylinder");
  segments = std::max(segments, 3);
  const float hy = height * 0.5f;
  // One column more than there are segments: the last lies on the first but has u = 1 instead of
  // 0, so the texture does not run backwards across the seam.
  for (int i = 0; i <= segments; ++i) {
    float t = static_cast<float>(i) / segments;
    float a = t * 2.0f * Mathf::PI;
    Vector3 n(Mathf::Cos(a), 0, Mathf::Sin(a));
    b.Vertex(n * radius + Vector3(0, -hy, 0), n, {t, 0});
    b.Vertex(n * radius + Vector3(0, hy, 0), n, {t, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Each column added a bottom and then a top vertex, so bottoms are even and tops odd: a and a
    // + 2 are neighbouring bottoms.
    uint32_t a = i * 2;
    b.QuadIdx(a, a + 2, a + 3, a + 1);
  }
  // The caps get vertices of their own, because their normals point along y while those of the
  // side point outwards.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? hy : -hy;
    const Vector3 n(0, side == 0 ? 1.0f : -1.0f, 0);
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      float a = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
      float c = Mathf::Cos(a), s = Mathf::Sin(a);
      b.Vertex({c * radius, y, s * radius}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (int i = 0; i < segments; ++i) b.Tri(centre, centre + 1 + i, centre + 2 + i);
  }
  return b.Done();
}

std::shared_ptr<Mesh> Octahedron(float width, float height) {
  Builder b("Octahedron");
  const float w = width * 0.5f, hy = height * 0.5f;
  const Vector3 top(0, hy, 0), bottom(0, -hy, 0);
  const Vector3 ring[4] = {{w, 0, 0}, {0, 0, w}, {-w, 0, 0}, {0, 0, -w}};
  for (int i = 0; i < 4; ++i) {
    const Vector3& p = ring[i];
    const Vector3& q = ring[(i + 1) % 4];
    b.FlatFace({top, q, p}, {{0.5f, 1}, {1, 0}, {0, 0}});
    b.FlatFace({bottom, p, q}, {{0.5f, 0}, {0, 1}, {1, 1}});
  }
  // FlatFace takes its normal from the corner order; make it point outwards.
  for (size_t i = 0; i < b.mesh->positions.size(); i += 3) {
    Vector3 centre = (b.mesh->positions[i] + b.mesh->positions[i + 1] + b.mesh->positions[i + 2]) / 3.0f;
    // The solid is centred on the origin, so an outward normal agrees with the triangle's centre.
    // This must happen before Done: a normal taken from the corner order always agrees with the
    // winding, so FixWinding could not notice that both point inwards.
    if (Vector3::Dot(b.mesh->normals[i], centre) < 0) {
      for (int k = 0; k < 3; ++k) b.mesh->normals[i + k] = -b.mesh->normals[i + k];
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments, int latitudeSegments) {
  Builder b("Sphere");
  const int lon = std::max(longitudeSegments, 3), lat = std::max(latitudeSegments, 2);
  for (int j = 0; j <= lat; ++j) {
    float v = static_cast<float>(j) / lat;
    float theta = v * Mathf::PI;  // from the south pole up
    float y = -Mathf::Cos(theta), ring = Mathf::Sin(theta);
    for (int i = 0; i <= lon; ++i) {
      float u = static_cast<float>(i) / lon;
      float phi = u * 2.0f * Mathf::PI;
      Vector3 n(ring * Mathf::Cos(phi), y, ring * Mathf::Sin(phi));
      b.Vertex(n * radius, n, {u, v});
    }
  }
  for (int j = 0; j < lat; ++j) {
    for (int i = 0; i < lon; ++i) {
      // Each ring holds lon + 1 vertices, so c is the vertex directly above a.
      uint32_t a = j * (lon + 1) + i;
      uint32_t c = a + lon + 1;
      // All vertices of a pole ring share one point, so one triangle of each quad there has no
      // area and is skipped. With 8 by 4 segments that leaves 48 triangles of 64.
      if (j != 0) b.Tri(a, a + 1, c + 1);
      if (j != lat - 1) b.Tri(a, c + 1, c);
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments) {
  Builder b("Capsule");
  const int lon = std::max(segments, 3);
  const int capRings = std::max(segments / 2, 2);
  // Half the length of the straight middle: radius 0.5 and height 2 give 0.5. A height under twice
  // the radius gives 0, and the result is a sphere taller than asked for.
  const float half = Mathf::Max(height * 0.5f - radius, 0.0f);
  // Rings from the bottom pole to the top pole; the two equator rings are
  // apart by the straight middle.
  std::vector<std::pair<float, float>> rings;  // (angle from south pole, y offset)
  for (int j = 0; j <= capRings; ++j) rings.push_back({j * Mathf::PI * 0.5f / capRings, -half});
  for (int j = 0; j <= capRings; ++j) rings.push_back({Mathf::PI * 0.5f + j * Mathf::PI * 0.5f / capRings, half});
  const int count = static_cast<int>(rings.size());
  const float total = 2.0f * (half + radius);
  for (int j = 0; j < count; ++j) {
    float theta = rings[j].first;
    float y = -Mathf::Cos(theta), ring = Mathf::Sin(theta);
    for (int i = 0; i <= lon; ++i) {
      float u = static_cast<float>(i) / lon;
      float phi = u * 2.0f * Mathf::PI;
      Vector3 n(ring * Mathf::Cos(phi), y, ring * Mathf::Sin(phi));
      Vector3 p = n * radius + Vector3(0, rings[j].second, 0);
      // v follows the height rather than the angle, so the texture is not squeezed along the
      // middle: with radius 0.5 and height 2 the equator rings get 0.25 and 0.75.
      b.Vertex(p, n, {u, total > 0 ? (p.y + total * 0.5f) / total : 0.0f});
    }
  }
  for (int j = 0; j + 1 < count; ++j) {
    for (int i = 0; i < lon; ++i) {
      uint32_t a = j * (lon + 1) + i;
      uint32_t c = a + lon + 1;
      if (j != 0) b.Tri(a, a + 1, c + 1);
      if (j != count - 2) b.Tri(a, c + 1, c);
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Quad(float width, float height) {
  Builder b("Quad");
  const float w = width * 0.5f, h = height * 0.5f;
  // The quad faces -z, and u grows along +x.
  const Vector3 n(0, 0, -1);
  uint32_t a = b.Vertex({-w, -h, 0}, n, {0, 0});
  b.Vertex({w, -h, 0}, n, {1, 0});
  b.Vertex({w, h, 0}, n, {1, 1});
  b.Vertex({-w, h, 0}, n, {0, 1});
  b.QuadIdx(a, a + 1, a + 2, a + 3);
  return b.Done();
}

std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions) {
  Builder b("Plane");
  const int n = std::max(subdivisions, 1);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Rows are n + 1 vertices apart, so a + n + 1 is the next vertex along z.
      uint32_t a = j * (n + 1) + i;
      b.QuadIdx(a, a + 1, a + n + 2, a + n + 1);
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Cone(float radius, float height, int segments) {
  Builder b("Cone");
  segments = std::max(segments, 3);
  const float hy = height * 0.5f;
  // Side normals lean up by the slope so the shading reads as a cone.
  const float slope = height > 0 ? radius / height : 0.0f;
  // For radius 1 and height 2 the slope is 0.5: the side runs 1 inwards for 2 up, and (1, 0.5) is
  // perpendicular to that. Each segment has its own apex vertex, whose normal faces the middle of
  // the segment, as one shared apex could not suit every side.
  for (int i = 0; i < segments; ++i) {
    float a0 = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
    float a1 = static_cast<float>(i + 1) / segments * 2.0f * Mathf::PI;
    float am = (a0 + a1) * 0.5f;
    Vector3 d0(Mathf::Cos(a0), 0, Mathf::Sin(a0)), d1(Mathf::Cos(a1), 0, Mathf::Sin(a1));
    Vector3 dm(Mathf::Cos(am), 0, Mathf::Sin(am));
    Vector3 n0 = (d0 + Vector3(0, slope, 0)).normalized(), n1 = (d1 + Vector3(0, slope, 0)).normalized();
    Vector3 nm = (dm + Vector3(0, slope, 0)).normalized();
    float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
    uint32_t p0 = b.Vertex(d0 * radius + Vector3(0, -hy, 0), n0, {u0, 0});
    uint32_t p1 = b.Vertex(d1 * radius + Vector3(0, -hy, 0), n1, {u1, 0});
    uint32_t apex = b.Vertex({0, hy, 0}, nm, {(u0 + u1) * 0.5f, 1});
    b.Tri(p0, p1, apex);
  }
  const Vector3 down(0, -1, 0);
  uint32_t centre = b.Vertex({0, -hy, 0}, down, {0.5f, 0.5f});
  for (int i = 0; i <= segments; ++i) {
    float a = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
    float c = Mathf::Cos(a), s = Mathf::Sin(a);
    b.Vertex({c * radius, -hy, s * radius}, down, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
  }
  for (int i = 0; i < segments; ++i) b.Tri(centre, centre + 1 + i, centre + 2 + i);
  return b.Done();
}

std::shared_ptr<Mesh> Wedge(const Vector3& size) {
  Builder b("Wedge");
  const Vector3 h = Abs(size) * 0.5f;
  // Front bottom edge (z = -h), back bottom and back top edges (z = +h).
  const Vector3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);
  const Vector3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);
  const Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);
  const Vector2 q[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  b.FlatFace({fl, fr, br, bl}, {q[0], q[1], q[2], q[3]});  // bottom
  b.FlatFace({br, bl, tl, tr}, {q[0], q[1], q[2], q[3]});  // back
  b.FlatFace({fl, fr, tr, tl}, {q[0], q[1], q[2], q[3]});  // slope
  b.FlatFace({fl, bl, tl}, {q[0], q[1], q[2]});            // left
  b.FlatFace({fr, br, tr}, {q[0], q[1], q[2]});            // right
  // Corner order above does not say which way is out; the centre does.
  const Vector3 centre(0, -h.y / 3.0f, h.z / 3.0f);
  auto& m = *b.mesh;
  // Relies on the order of the faces above: three quads fill vertices 0 to 11, then come two
  // triangles.
  for (size_t first = 0; first < m.positions.size();) {
    size_t n = (first < 12) ? 4 : 3;
    Vector3 mid;
    for (size_t k = 0; k < n; ++k) mid += m.positions[first + k];
    mid /= static_cast<float>(n);
    // The origin would not do as the reference point, since the slope passes through it and the
    // dot product would be zero there. The centroid of the triangular cross-section lies strictly
    // inside.
    if (Vector3::Dot(m.normals[first], mid - centre) < 0) {
      for (size_t k = 0; k < n; ++k) m.normals[first + k] = -m.normals[first + k];
    }
    first += n;
  }
  return b.Done();
}

}  // namespace engine::Primitives
