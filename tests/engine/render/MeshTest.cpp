#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace engine {
namespace {

// One shape to build: name becomes the test's suffix, make builds the mesh when the test runs, and
// min and max are the exact corners its bounds should have.
struct MeshCase {
  std::string name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 min, max;
  // Needed where a face passes through the bounds' centre: mid - centre would then lie in that
  // face's plane, its dot product with the normal would be about zero, and the face would not
  // count as outward.
  std::optional<Vector3> inside = std::nullopt;  // a point inside the shape; else its bounds' centre
};

class MeshShapes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShapes, BoundsNormalsAndWindingAgree) {
  const MeshCase& c = GetParam();
  auto mesh = c.make();
  ASSERT_GT(mesh->triangleCount(), 0);
  ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
  ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
  EXPECT_TRUE(Approximately(mesh->bounds().min(), c.min, 1e-3f)) << mesh->bounds().min();
  EXPECT_TRUE(Approximately(mesh->bounds().max(), c.max, 1e-3f)) << mesh->bounds().max();

  for (const Vector3& n : mesh->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-3f);
  const Vector3 centre = c.inside.value_or(mesh->bounds().center);
  int outward = 0, faces = 0;
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
    ASSERT_LT(std::max({a, b, d}), static_cast<uint32_t>(mesh->positions.size()));
    const Vector3 face =
        Vector3::Cross(mesh->positions[b] - mesh->positions[a], mesh->positions[d] - mesh->positions[a]);
    if (face.sqrMagnitude() < 1e-12f) continue;  // pole slivers
    ++faces;
    // Clockwise from the front: the cross product points the way the normals do...
    EXPECT_GT(Vector3::Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]), 0.0f) << "triangle " << i / 3;
    // ...and, for these convex shapes, away from the middle.
    const Vector3 mid = (mesh->positions[a] + mesh->positions[b] + mesh->positions[d]) / 3.0f;
    if (Vector3::Dot(face, mid - centre) > 0.0f) ++outward;
  }
  EXPECT_EQ(outward, faces);
}

const Vector3 kHalf(0.5f, 0.5f, 0.5f);

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapes,
    ::testing::Values(
        MeshCase{"Box",
                 [] {
                   return Primitives::Box({2, 1, 4});
                 },
                 {-1, -0.5f, -2},
                 {1, 0.5f, 2}},
        MeshCase{"RoundedBox",
                 [] {
                   return Primitives::RoundedBox({1, 2, 1}, 0.2f, 4);
                 },
                 {-0.5f, -1, -0.5f},
                 {0.5f, 1, 0.5f}},
        MeshCase{"RoundedBoxAtBase",
                 [] {
                   return Primitives::RoundedBox({1, 2, 1}, 0.3f, 3, true);
                 },
                 {-0.5f, 0, -0.5f},
                 {0.5f, 2, 0.5f}},
        MeshCase{
            "Cylinder", [] { return Primitives::Cylinder(0.5f, 0.2f, 32); }, {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
        MeshCase{"Octahedron",
                 [] { return Primitives::Octahedron(1.0f, 1.5f); },
                 {-0.5f, -0.75f, -0.5f},
                 {0.5f, 0.75f, 0.5f}},
        MeshCase{"Sphere", [] { return Primitives::Sphere(0.5f, 24, 16); }, -kHalf, kHalf},
        MeshCase{"Capsule", [] { return Primitives::Capsule(0.5f, 2.0f, 16); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        MeshCase{"Cone", [] { return Primitives::Cone(0.5f, 1.0f, 24); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        MeshCase{"Wedge",
                 [] {
                   return Primitives::Wedge({1, 1, 2});
                 },
                 {-0.5f, -0.5f, -1},
                 {0.5f, 0.5f, 1},
                 Vector3(0, -0.25f, 0.5f)}),
    [](const auto& info) { return info.param.name; });

TEST(Mesh, FlatShapesFaceTheirSide) {
  auto quad = Primitives::Quad(2, 1);
  auto plane = Primitives::Plane(4, 4, 3);
  // Three cells a side give 3 * 3 = 9 squares of two triangles each, 18 in all.
  EXPECT_EQ(plane->triangleCount(), 18);
  for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3(0, 0, -1));
  for (const Vector3& n : plane->normals) EXPECT_EQ(n, Vector3::up());
  EXPECT_TRUE(Approximately(quad->bounds().size(), Vector3(2, 1, 0)));
  EXPECT_TRUE(Approximately(plane->bounds().size(), Vector3(4, 0, 4)));
}

TEST(Mesh, RoundedBoxIsRoundAtTheCornersAndFlatInTheMiddle) {
  const float r = 0.25f;
  auto mesh = Primitives::RoundedBox({1, 1, 1}, r, 4);
  // Half the side less the radius: 0.5 - 0.25 = 0.25. Clamping a point to this inner box finds the
  // nearest core point, from which the rounding is measured.
  const Vector3 inner(0.25f, 0.25f, 0.25f);
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vector3& p = mesh->positions[i];
    // Every point lies at the radius from the inner box, along its normal.
    const Vector3 core = Vector3::Max(-inner, Vector3::Min(p, inner));
    EXPECT_NEAR((p - core).magnitude(), r, 1e-4f);
    EXPECT_TRUE(Approximately((p - core).normalized(), mesh->normals[i], 1e-3f));
  }
  // The radius cannot exceed half the smallest side.
  auto thin = Primitives::RoundedBox({1, 0.2f, 1}, 5.0f, 2);
  // Half of the 0.2 side is 0.1, so the asked radius of 5 must be cut down without the box
  // growing.
  EXPECT_TRUE(Approximately(thin->bounds().size(), Vector3(1, 0.2f, 1), 1e-4f));
}

TEST(Mesh, ChangesBumpTheVersionAndCopiesAreIndependent) {
  auto box = Primitives::Box();
  const uint64_t v = box->version();
  // Positions are public and written directly, so MarkChanged has to follow before the version and
  // the bounds are relied on.
  box->positions[0] = Vector3(5, 0, 0);
  box->MarkChanged();
  EXPECT_NE(box->version(), v);
  EXPECT_FLOAT_EQ(box->bounds().max().x, 5.0f);
  Mesh copy(*box);
  copy.positions[0] = Vector3(-9, 0, 0);
  copy.MarkChanged();
  EXPECT_FLOAT_EQ(box->bounds().max().x, 5.0f);
  EXPECT_FLOAT_EQ(copy.bounds().min().x, -9.0f);
}

}  // namespace
}  // namespace engine
