/*
 * Describes each picture as a function from a point in its cell to a signed distance and a colour,
 * and registers these functions under the names that screens ask for. Distances are negative
 * inside a shape and positive outside, so Min joins shapes, Max with a negated distance cuts one
 * out, and subtracting a constant swells an outline and rounds its corners. White serves the
 * pictures of one plain colour, while the coin, diamond and hand choose a colour per point.
 */
#include "scenes/kit/GamePictures.h"

#include "engine/math/Mathf.h"
#include "engine/ui/Sprites.h"
#include "scenes/kit/Palette.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace uikit {

namespace {

// Signed distances in a cell's own units: [-1, 1] across, y up.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

// `half` includes the rounding, so `radius` must not exceed either half extent. For "rounded" at
// (0.97, 0), q is (0.5, -0.47), the outside length is 0.5, and taking off the radius 0.5 gives 0:
// exactly on the edge.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
  Vector2 q(Mathf::Abs(p.x - c.x) - half.x + radius, Mathf::Abs(p.y - c.y) - half.y + radius);
  Vector2 outside(Mathf::Max(q.x, 0.0f), Mathf::Max(q.y, 0.0f));
  return outside.magnitude() + Mathf::Min(Mathf::Max(q.x, q.y), 0.0f) - radius;
}

// Clamping h to the segment gives round caps at both ends. `thickness` is half the stroke's width,
// and a and b must differ or the division is by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float thickness) {
  Vector2 pa = p - a, ba = b - a;
  float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).magnitude() - thickness;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that a horizontal ray from p crosses, so an odd count means inside; this works for
// either winding and for concave outlines such as the star. Needs at least one vertex, and no two
// neighbours may coincide.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  // j trails i and starts at the last vertex, so the closing edge is covered too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    d = Mathf::Min(d, Vector2::Dot(b, b));
    const bool c1 = p.y >= v[i].y;
    const bool c2 = p.y < v[j].y;
    const bool c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// The coin's and the diamond's own colours: the palette's gold is the HUD's
// energy bar, a little deeper than the coin's face.
const Color kCoinFace(1.0f, 0.80f, 0.18f);
const Color kCoinRim(0.86f, 0.58f, 0.08f);
const Color kGem(0.30f, 0.78f, 1.0f);
const Color kGemLight(0.70f, 0.94f, 1.0f);

// Tips and notches alternate every 36 degrees, starting straight up. The shift of 0.06 centres the
// star vertically: its top tip lands at 0.86 and its lower tips near -0.80.
std::vector<Vector2> StarPoints() {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 0.92f : 0.38f;
    float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
    pts.emplace_back(r * std::cos(a), r * std::sin(a) - 0.06f);
  }
  return pts;
}

SpriteShade White(float distance) { return SpriteShade{distance, kWhite}; }

}  // namespace

void RegisterGamePictures() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // The order is the atlas's: a picture keeps its cell, and every screen its pixels.
  Sprites::Register(
      "rounded",
      [](Vector2 p) {
        return White(Box(p, {0, 0}, {0.97f, 0.97f}, 0.5f));
      },
      40.0f);
  Sprites::Register("circle", [](Vector2 p) { return White(Circle(p, {0, 0}, 0.95f)); });
  // A band 0.13 to either side of radius 0.82, so from 0.69 to 0.95.
  Sprites::Register("ring", [](Vector2 p) { return White(Mathf::Abs(p.magnitude() - 0.82f) - 0.13f); });
  Sprites::Register("tick", [](Vector2 p) {
    return White(Mathf::Min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                            Segment(p, {-0.18f, -0.45f}, {0.66f, 0.5f}, 0.15f)));
  });
  Sprites::Register("lock", [](Vector2 p) {
    float body = Box(p, {0, -0.32f}, {0.62f, 0.5f}, 0.14f);
    float arc = Mathf::Abs(Circle(p, {0, 0.22f}, 0.38f)) - 0.11f;
    // The body's top edge is at -0.32 + 0.5 = 0.18, so ending the shackle at y = 0 hides the cut
    // inside the body.
    if (p.y < 0.22f) arc = Mathf::Max(arc, -(p.y - 0.0f));  // legs down into the body only
    float hole = Mathf::Min(Circle(p, {0, -0.22f}, 0.13f), Box(p, {0, -0.45f}, {0.05f, 0.16f}, 0.0f));
    return White(Mathf::Max(Mathf::Min(body, arc), -hole));
  });
  Sprites::Register("coin", [](Vector2 p) {
    float outer = Circle(p, {0, 0}, 0.95f);
    float r = p.magnitude();
    Color c = r > 0.72f ? kCoinRim : kCoinFace;
    if (r < 0.72f && Box(p, {0, 0}, {0.12f, 0.42f}, 0.1f) < 0.0f) c = kCoinRim;  // a stamped bar
    return SpriteShade{outer, c};
  });
  Sprites::Register("diamond", [](Vector2 p) {
    static const std::vector<Vector2> gem = {{-0.9f, 0.3f}, {-0.5f, 0.72f}, {0.5f, 0.72f}, {0.9f, 0.3f}, {0, -0.85f}};
    // The colour changes at y = 0.3, the height of the two widest corners, which makes the upper
    // part a lighter facet.
    return SpriteShade{Polygon(p, gem), p.y > 0.3f ? kGemLight : kGem};
  });
  Sprites::Register("arrow", [](Vector2 p) {
    static const std::vector<Vector2> head = {{0.05f, -0.62f}, {0.85f, 0.0f}, {0.05f, 0.62f}};
    return White(Mathf::Min(Box(p, {-0.38f, 0}, {0.46f, 0.2f}, 0.0f), Polygon(p, head)));
  });
  // A rounded triangle pointing right: a video plays.
  Sprites::Register("play", [](Vector2 p) {
    static const std::vector<Vector2> tri = {{-0.42f, -0.62f}, {0.62f, 0.0f}, {-0.42f, 0.62f}};
    // Growing the triangle by 0.12 moves its right tip from 0.62 to 0.74.
    return White(Polygon(p, tri) - 0.12f);
  });
  // A finger pointing up from a fist, white in a dark outline so it reads on white too.
  Sprites::Register("hand", [](Vector2 p) {
    float finger = Box(p, {-0.06f, 0.36f}, {0.16f, 0.52f}, 0.16f);
    float fist = Box(p, {0.06f, -0.4f}, {0.46f, 0.42f}, 0.26f);
    float knuckles = Mathf::Min(Circle(p, {0.22f, -0.02f}, 0.16f), Circle(p, {0.4f, -0.1f}, 0.14f));
    float thumb = Segment(p, {-0.3f, -0.32f}, {-0.56f, -0.02f}, 0.14f);
    float d = Mathf::Min(Mathf::Min(finger, fist), Mathf::Min(knuckles, thumb));
    // The folded fingers' creases, drawn like the outline.
    float crease = Mathf::Min(Segment(p, {0.1f, -0.2f}, {0.46f, -0.2f}, 0.035f),
                              Segment(p, {0.1f, -0.45f}, {0.48f, -0.45f}, 0.035f));
    // The outline is the outermost 0.11 inside the joined silhouette, so it adds nothing to the
    // hand's size and no lines show where the parts overlap.
    const bool line = d > -0.11f || crease < 0.0f;
    return SpriteShade{d, line ? kInk : kWhite};
  });
  // Pointing up, a little rounded.
  Sprites::Register("triangle", [](Vector2 p) {
    static const std::vector<Vector2> tri = {{-0.86f, -0.8f}, {0.0f, 0.86f}, {0.86f, -0.8f}};
    return White(Polygon(p, tri) - 0.06f);
  });
  Sprites::Register("rhombus", [](Vector2 p) {
    static const std::vector<Vector2> r = {{0.0f, -0.95f}, {-0.95f, 0.0f}, {0.0f, 0.95f}, {0.95f, 0.0f}};
    return White(Polygon(p, r));
  });
  Sprites::Register("star", [](Vector2 p) {
    static const std::vector<Vector2> star = StarPoints();
    return White(Polygon(p, star));
  });
}

}  // namespace uikit
