#include "engine/ui/Sprites.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr int kCell = 128;  // each picture's square in the atlas
constexpr int kColumns = 4;
constexpr int kAtlas = kCell * kColumns;

// Signed distances in a cell's own units: [-1, 1] across, y up.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
  Vector2 q(Mathf::Abs(p.x - c.x) - half.x + radius, Mathf::Abs(p.y - c.y) - half.y + radius);
  Vector2 outside(Mathf::Max(q.x, 0.0f), Mathf::Max(q.y, 0.0f));
  return outside.magnitude() + Mathf::Min(Mathf::Max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float thickness) {
  Vector2 pa = p - a, ba = b - a;
  float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
  return (pa - ba * h).magnitude() - thickness;
}

float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    d = Mathf::Min(d, Vector2::Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

struct Shade {
  float distance;  // negative inside
  Color color;
};

using Painter = std::function<Shade(Vector2)>;

struct Entry {
  const char* name;
  Painter paint;
  float border;  // 9-slice border in pixels, all sides
};

const Color kGold(1.0f, 0.80f, 0.18f);
const Color kGoldDark(0.86f, 0.58f, 0.08f);
const Color kGem(0.30f, 0.78f, 1.0f);
const Color kGemLight(0.70f, 0.94f, 1.0f);

std::vector<Vector2> StarPoints() {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 == 0 ? 0.92f : 0.38f;
    float a = Mathf::PI * 0.5f + static_cast<float>(i) * Mathf::PI / 5.0f;
    pts.emplace_back(r * std::cos(a), r * std::sin(a) - 0.06f);
  }
  return pts;
}

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"white", [](Vector2) { return Shade{-1.0f, Color::white()}; }, 0.0f},
      {"rounded", [](Vector2 p) { return Shade{Box(p, {0, 0}, {0.97f, 0.97f}, 0.5f), Color::white()}; }, 40.0f},
      {"circle", [](Vector2 p) { return Shade{Circle(p, {0, 0}, 0.95f), Color::white()}; }, 0.0f},
      {"ring",
       [](Vector2 p) {
         float d = (p.magnitude() - 0.82f);
         return Shade{Mathf::Abs(d) - 0.13f, Color::white()};
       },
       0.0f},
      {"tick",
       [](Vector2 p) {
         float d = Mathf::Min(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.15f),
                              Segment(p, {-0.18f, -0.45f}, {0.66f, 0.5f}, 0.15f));
         return Shade{d, Color::white()};
       },
       0.0f},
      {"lock",
       [](Vector2 p) {
         float body = Box(p, {0, -0.32f}, {0.62f, 0.5f}, 0.14f);
         float arc = Mathf::Abs(Circle(p, {0, 0.22f}, 0.38f)) - 0.11f;
         if (p.y < 0.22f) arc = Mathf::Max(arc, -(p.y - 0.0f));  // legs down into the body only
         float hole = Mathf::Min(Circle(p, {0, -0.22f}, 0.13f), Box(p, {0, -0.45f}, {0.05f, 0.16f}, 0.0f));
         return Shade{Mathf::Max(Mathf::Min(body, arc), -hole), Color::white()};
       },
       0.0f},
      {"coin",
       [](Vector2 p) {
         float outer = Circle(p, {0, 0}, 0.95f);
         float r = p.magnitude();
         Color c = r > 0.72f ? kGoldDark : kGold;
         if (r < 0.72f && Box(p, {0, 0}, {0.12f, 0.42f}, 0.1f) < 0.0f) c = kGoldDark;  // a stamped bar
         return Shade{outer, c};
       },
       0.0f},
      {"diamond",
       [](Vector2 p) {
         static const std::vector<Vector2> gem = {{-0.9f, 0.3f}, {-0.5f, 0.72f}, {0.5f, 0.72f}, {0.9f, 0.3f}, {0, -0.85f}};
         return Shade{Polygon(p, gem), p.y > 0.3f ? kGemLight : kGem};
       },
       0.0f},
      {"arrow",
       [](Vector2 p) {
         static const std::vector<Vector2> head = {{0.05f, -0.62f}, {0.85f, 0.0f}, {0.05f, 0.62f}};
         float d = Mathf::Min(Box(p, {-0.38f, 0}, {0.46f, 0.2f}, 0.0f), Polygon(p, head));
         return Shade{d, Color::white()};
       },
       0.0f},
      {"play",  // a rounded triangle pointing right: a video plays
       [](Vector2 p) {
         static const std::vector<Vector2> tri = {{-0.42f, -0.62f}, {0.62f, 0.0f}, {-0.42f, 0.62f}};
         return Shade{Polygon(p, tri) - 0.12f, Color::white()};
       },
       0.0f},
      {"hand",  // a finger pointing up from a fist, white in a dark outline so it reads on white too
       [](Vector2 p) {
         float finger = Box(p, {-0.06f, 0.36f}, {0.16f, 0.52f}, 0.16f);
         float fist = Box(p, {0.06f, -0.4f}, {0.46f, 0.42f}, 0.26f);
         float knuckles = Mathf::Min(Circle(p, {0.22f, -0.02f}, 0.16f), Circle(p, {0.4f, -0.1f}, 0.14f));
         float thumb = Segment(p, {-0.3f, -0.32f}, {-0.56f, -0.02f}, 0.14f);
         float d = Mathf::Min(Mathf::Min(finger, fist), Mathf::Min(knuckles, thumb));
         // The folded fingers' creases, drawn like the outline.
         float crease = Mathf::Min(Segment(p, {0.1f, -0.2f}, {0.46f, -0.2f}, 0.035f),
                                   Segment(p, {0.1f, -0.45f}, {0.48f, -0.45f}, 0.035f));
         const bool line = d > -0.11f || crease < 0.0f;
         return Shade{d, line ? Color::FromBytes(48, 54, 92) : Color::white()};
       },
       0.0f},
      {"triangle",  // pointing up, a little rounded
       [](Vector2 p) {
         static const std::vector<Vector2> tri = {{-0.86f, -0.8f}, {0.0f, 0.86f}, {0.86f, -0.8f}};
         return Shade{Polygon(p, tri) - 0.06f, Color::white()};
       },
       0.0f},
      {"rhombus",
       [](Vector2 p) {
         static const std::vector<Vector2> r = {{0.0f, -0.95f}, {-0.95f, 0.0f}, {0.0f, 0.95f}, {0.95f, 0.0f}};
         return Shade{Polygon(p, r), Color::white()};
       },
       0.0f},
      {"star",
       [](Vector2 p) {
         static const std::vector<Vector2> star = StarPoints();
         return Shade{Polygon(p, star), Color::white()};
       },
       0.0f},
  };
  return entries;
}

struct Atlas {
  std::shared_ptr<Texture> texture;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};

Atlas Build() {
  Atlas a;
  std::vector<uint8_t> pixels(static_cast<size_t>(kAtlas) * kAtlas * 4, 0);
  const auto& entries = Entries();
  const float pixel = 2.0f / static_cast<float>(kCell);
  std::vector<Rect> cells;
  for (size_t e = 0; e < entries.size(); ++e) {
    int cx = static_cast<int>(e) % kColumns * kCell;
    int cy = static_cast<int>(e) / kColumns * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        Vector2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
        Shade s = entries[e].paint(p);
        // One pixel of antialiasing across the edge.
        float coverage = Mathf::Clamp01(0.5f - s.distance / pixel);
        size_t i = (static_cast<size_t>(cy + y) * kAtlas + static_cast<size_t>(cx + x)) * 4;
        pixels[i + 0] = static_cast<uint8_t>(Mathf::Clamp01(s.color.r) * 255.0f + 0.5f);
        pixels[i + 1] = static_cast<uint8_t>(Mathf::Clamp01(s.color.g) * 255.0f + 0.5f);
        pixels[i + 2] = static_cast<uint8_t>(Mathf::Clamp01(s.color.b) * 255.0f + 0.5f);
        pixels[i + 3] = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
      }
    }
    cells.emplace_back(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(kCell), static_cast<float>(kCell));
  }
  a.texture = Texture::FromRGBA(kAtlas, kAtlas, pixels.data());
  a.texture->name = "UI sprites";
  for (size_t e = 0; e < entries.size(); ++e) {
    Rect r = cells[e];
    // Keep filtering from reaching into the neighbours: the white square is
    // sampled well inside its cell.
    if (std::string_view(entries[e].name) == "white") r = Rect(r.x + 8, r.y + 8, 16, 16);
    // Every other picture keeps one pixel off its cell's edge: sampled right
    // at the edge, the neighbour's pixels bled in as a thin line beside it.
    else r = Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    float b = entries[e].border;
    a.sprites[entries[e].name] = Sprite::Create(a.texture, r, Vector2(0.5f, 0.5f), Vector4(b, b, b, b));
    a.sprites[entries[e].name]->name = entries[e].name;
  }
  return a;
}

Atlas& TheAtlas() {
  static Atlas a = Build();
  return a;
}

}  // namespace

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
  Atlas& a = TheAtlas();
  auto it = a.sprites.find(name);
  if (it != a.sprites.end()) return it->second;
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) Log::Error("no sprite named '{}'", name);
  return nullptr;
}

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.emplace_back(e.name);
  return out;
}

const std::shared_ptr<Texture>& Sprites::atlas() { return TheAtlas().texture; }

}  // namespace engine
