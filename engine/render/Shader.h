#pragma once
// Shaders by name. The built-in set is fixed; each backend knows how to run
// every program. Shader objects live for the whole run, so raw pointers to
// them are safe to keep.
//   "Standard"           lit by the directional light and ambient; colour x texture x vertex colour
//   "Standard/Beveled"   "Standard" for box meshes, without texture: the edges are shaded as if
//                        rounded, "_Bevel" world units wide (default 0.06), on 12 triangles
//   "Unlit"              colour x texture, no lighting
//   "Transparent"        "Standard", alpha-blended, drawn back to front after opaque things
//   "Toon/RimOutline"    an alpha-blended edge glow (fresnel); fades with the colour's alpha
//   "Particles"          alpha-blended billboards
//   "Particles/Additive" additive billboards
//   "UI"                 the default UI shader: texture x colour
//   "UIEffect/ImageGray" UI in greyscale (locked items)
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the backends compile; several shaders may share a program.
enum class ShaderProgram { Lit, Beveled, Unlit, Rim, Particle, UI, UIGray };
enum class BlendMode { Opaque, Alpha, Additive };

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
// Queues from here on are drawn in the transparent pass.
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
 public:
  Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue, bool depthWrite);

  // Null, with one error per name, when no shader has that name.
  static const Shader* Find(std::string_view name);
  static const Shader* Standard();  // never null
  static std::vector<std::string> Names();

  const std::string& name() const { return name_; }
  ShaderProgram program() const { return program_; }
  BlendMode blend() const { return blend_; }
  int renderQueue() const { return renderQueue_; }
  bool depthWrite() const { return depthWrite_; }

 private:
  std::string name_;
  ShaderProgram program_;
  BlendMode blend_;
  int renderQueue_;
  bool depthWrite_;
};

}  // namespace engine
