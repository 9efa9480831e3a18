/*
 * Settles which shader a material uses, with Standard in place of null, and decides its render
 * pass and which materials can share a draw.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(const Shader* shader, const Color& color)
    : shader_(shader ? shader : Shader::Standard()), color_(color) {}

Material::Material(std::string_view shaderName, const Color& color) : Material(Shader::Find(shaderName), color) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
  return std::make_shared<Material>(shaderName, color);
}

void Material::SetShader(const Shader* shader) { shader_ = shader ? shader : Shader::Standard(); }

// Either test is enough: a blending shader stays transparent even when SetRenderQueue picks a
// queue below Transparent.
bool Material::isTransparent() const {
  return renderQueue() >= RenderQueue::Transparent || shader_->blend() != BlendMode::Opaque;
}

// The float maps must match key for key, so a key set to 0 differs from a missing one, though
// GetFloat returns 0 for both by default.
bool Material::DrawsLike(const Material& other) const {
  if (this == &other) return true;
  return shader_ == other.shader_ && renderQueue() == other.renderQueue() && mainTexture_ == other.mainTexture_ &&
         mainTextureScale == other.mainTextureScale && mainTextureOffset == other.mainTextureOffset &&
         floats_ == other.floats_;
}

float Material::GetFloat(const std::string& key, float fallback) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

}  // namespace engine
