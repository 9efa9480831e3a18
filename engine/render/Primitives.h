#pragma once
// Procedural meshes, centred on the origin unless said otherwise. Each call
// makes a new mesh; keep and share the result rather than calling per frame.
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine::Primitives {

std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
// A box with rounded edges and corners (the player's soft body). The radius is
// clamped to half the smallest side; pivotAtBase puts y = 0 at the bottom face.
std::shared_ptr<Mesh> RoundedBox(const Vector3& size = Vector3::one(), float radius = 0.15f, int segments = 4,
                                 bool pivotAtBase = false);
// Upright along y (coins are turned on their side by their transform).
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
// Flat-shaded double pyramid (diamonds): width across x and z, height along y.
std::shared_ptr<Mesh> Octahedron(float width = 1.0f, float height = 1.0f);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
// Total height along y, hemispheres included.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
// In the xy plane, facing -z (towards a camera that looks along +z).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
// In the xz plane, facing +y, split into a grid of cells.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
// Base circle at y = -height/2, apex at +height/2.
std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
// A ramp rising along +z: full-height back face at +z, sloped top down to the front edge.
std::shared_ptr<Mesh> Wedge(const Vector3& size = Vector3::one());

}  // namespace engine::Primitives
