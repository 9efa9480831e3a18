#pragma once
// Shader, colour, texture and a few named floats. Materials are shared
// resources: renderers hold std::shared_ptr<Material>, and a renderer that
// must look different from its siblings takes its own copy (Renderer::material()).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class Material {
 public:
  // A null shader means "Standard".
  explicit Material(const Shader* shader = nullptr, const Color& color = Color::white());
  explicit Material(std::string_view shaderName, const Color& color = Color::white());
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = Color::white());

  std::string name;

  const Shader* shader() const { return shader_; }
  void SetShader(const Shader* shader);

  const Color& color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }

  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
  Vector2 mainTextureScale = Vector2::one();
  Vector2 mainTextureOffset = Vector2::zero();

  // The shader's queue unless set; queues from RenderQueue::Transparent on
  // are drawn in the transparent pass.
  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }
  bool isTransparent() const;

  // Named parameters, e.g. "_RimPower" and "_RimStrength" for Toon/RimOutline.
  void SetFloat(const std::string& key, float value) { floats_[key] = value; }
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  bool HasProperty(const std::string& key) const { return floats_.count(key) != 0; }
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

  // Draws exactly as `other` does once each has its own colour: the same
  // shader, queue, texture and its placement, and named floats. Such
  // materials share an instanced draw, each instance carrying its colour.
  bool DrawsLike(const Material& other) const;

 private:
  const Shader* shader_;
  Color color_;
  std::shared_ptr<Texture> mainTexture_;
  int renderQueue_ = -1;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
