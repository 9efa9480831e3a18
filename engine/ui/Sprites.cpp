/*
 * Collects named painters in a registry and draws them all into one atlas texture the first time a
 * sprite or the texture is asked for. Register only appends to the list; Get and atlas go through
 * TheAtlas, which builds once and keeps the result. Registration therefore has to come before
 * either of those calls, while Names reads the list without drawing anything.
 */
#include "engine/ui/Sprites.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {

constexpr int kCell = 128;  // each picture's square in the atlas
constexpr int kColumns = 4;
constexpr int kAtlasWidth = kCell * kColumns;

struct Entry {
  std::string name;
  SpritePainter paint;
  float border;  // 9-slice border in pixels, all sides
};

struct Atlas {
  std::shared_ptr<Texture> texture;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};

struct Registry {
  // A distance of -1 everywhere lies far inside the edge, so the whole cell comes out opaque.
  std::vector<Entry> entries{{"white", [](Vector2) { return SpriteShade{-1.0f, Color::white()}; }, 0.0f}};
  Atlas atlas;  // drawn at the first Get; no texture before
};

Registry& TheRegistry() {
  // Created on the first call, so registering from another file's static initialiser works too.
  static Registry r;
  return r;
}

Atlas Build(const std::vector<Entry>& entries) {
  Atlas a;
  // Rounds up to whole rows: 5 entries need 2 rows, a texture 256 pixels high.
  const int rows = std::max(1, (static_cast<int>(entries.size()) + kColumns - 1) / kColumns);
  const int height = rows * kCell;
  std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height) * 4, 0);
  const float pixel = 2.0f / static_cast<float>(kCell);
  std::vector<Rect> cells;
  for (size_t e = 0; e < entries.size(); ++e) {
    int cx = static_cast<int>(e) % kColumns * kCell;
    int cy = static_cast<int>(e) / kColumns * kCell;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < kCell; ++x) {
        // Samples at pixel centres: x = 0 gives about -0.992, x = 127 about 0.992.
        Vector2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, (static_cast<float>(y) + 0.5f) * pixel - 1.0f);
        SpriteShade s = entries[e].paint(p);
        // One pixel of antialiasing across the edge.
        float coverage = Mathf::Clamp01(0.5f - s.distance / pixel);
        size_t i = (static_cast<size_t>(cy + y) * kAtlasWidth + static_cast<size_t>(cx + x)) * 4;
        pixels[i + 0] = static_cast<uint8_t>(Mathf::Clamp01(s.color.r) * 255.0f + 0.5f);
        pixels[i + 1] = static_cast<uint8_t>(Mathf::Clamp01(s.color.g) * 255.0f + 0.5f);
        pixels[i + 2] = static_cast<uint8_t>(Mathf::Clamp01(s.color.b) * 255.0f + 0.5f);
        pixels[i + 3] = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
      }
    }
    cells.emplace_back(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(kCell),
                       static_cast<float>(kCell));
  }
  a.texture = Texture::FromRGBA(kAtlasWidth, height, pixels.data());
  a.texture->name = "UI sprites";
  for (size_t e = 0; e < entries.size(); ++e) {
    Rect r = cells[e];
    // Keep filtering from reaching into the neighbours: the white square is
    // sampled well inside its cell.
    if (entries[e].name == "white") r = Rect(r.x + 8, r.y + 8, 16, 16);
    // Every other picture keeps one pixel off its cell's edge: sampled right
    // at the edge, the neighbour's pixels bled in as a thin line beside it.
    else r = Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
    float b = entries[e].border;
    auto sprite = Sprite::Create(a.texture, r, Vector2(0.5f, 0.5f), Vector4(b, b, b, b));
    sprite->name = entries[e].name;
    a.sprites[entries[e].name] = std::move(sprite);
  }
  return a;
}

Atlas& TheAtlas() {
  Registry& r = TheRegistry();
  // The texture doubles as the sign that the atlas is drawn, the same one Register checks before
  // accepting a picture.
  if (!r.atlas.texture) r.atlas = Build(r.entries);
  return r.atlas;
}

}  // namespace

void Sprites::Register(std::string name, SpritePainter paint, float border) {
  Registry& r = TheRegistry();
  if (r.atlas.texture) {
    Log::Error("sprite '{}' registered after the sprite texture was drawn; left out", name);
    return;
  }
  if (std::any_of(r.entries.begin(), r.entries.end(), [&](const Entry& e) { return e.name == name; })) {
    Log::Error("sprite '{}' registered twice; the first one stays", name);
    return;
  }
  r.entries.push_back({std::move(name), std::move(paint), border});
}

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
  Atlas& a = TheAtlas();
  auto it = a.sprites.find(name);
  if (it != a.sprites.end()) return it->second;
  // Remembers the names already reported, so a lookup repeated every frame logs one error.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) Log::Error("no sprite named '{}'", name);
  return nullptr;
}

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (const Entry& e : TheRegistry().entries) out.push_back(e.name);
  return out;
}

const std::shared_ptr<Texture>& Sprites::atlas() { return TheAtlas().texture; }

}  // namespace engine
