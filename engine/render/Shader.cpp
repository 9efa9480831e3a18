/*
 * Holds the fixed table of built-in shaders and looks them up by name. The table is built on first
 * use and then stays constant, so Find and Standard can hand out pointers straight into it. A
 * shader here is only a description: program, blend mode, queue and depth writing.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"

#include <deque>
#include <set>

namespace engine {

Shader::Shader(std::string name, ShaderProgram program, BlendMode blend, int renderQueue, bool depthWrite)
    : name_(std::move(name)), program_(program), blend_(blend), renderQueue_(renderQueue), depthWrite_(depthWrite) {}

namespace {
// Opaque entries write depth in the Geometry queue; blended ones do not write it and sit in
// Transparent or Overlay.
const std::deque<Shader>& BuiltIns() {
  // A deque keeps addresses stable.
  static const std::deque<Shader> shaders = {
      {"Standard", ShaderProgram::Lit, BlendMode::Opaque, RenderQueue::Geometry, true},
      {"Standard/Beveled", ShaderProgram::Beveled, BlendMode::Opaque, RenderQueue::Geometry, true},
      {"Unlit", ShaderProgram::Unlit, BlendMode::Opaque, RenderQueue::Geometry, true},
      {"Transparent", ShaderProgram::Lit, BlendMode::Alpha, RenderQueue::Transparent, false},
      {"Unlit/Transparent", ShaderProgram::Unlit, BlendMode::Alpha, RenderQueue::Transparent, false},
      {"Toon/RimOutline", ShaderProgram::Rim, BlendMode::Alpha, RenderQueue::Transparent, false},
      {"Particles", ShaderProgram::Particle, BlendMode::Alpha, RenderQueue::Transparent, false},
      {"Particles/Additive", ShaderProgram::Particle, BlendMode::Additive, RenderQueue::Transparent, false},
      {"UI", ShaderProgram::UI, BlendMode::Alpha, RenderQueue::Overlay, false},
      {"UIEffect/ImageGray", ShaderProgram::UIGray, BlendMode::Alpha, RenderQueue::Overlay, false},
  };
  return shaders;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : BuiltIns()) {
    if (s.name() == name) return &s;
  }
  static std::set<std::string, std::less<>> reported;
  // insert reports true only for a new name, so a lookup repeated every frame logs once, though it
  // returns null each time.
  if (reported.insert(std::string(name)).second) {
    Log::Error("Shader \"{}\" not found; known shaders are the built-in ones", name);
  }
  return nullptr;
}

// Relies on "Standard" staying the first entry of the table.
const Shader* Shader::Standard() { return &BuiltIns().front(); }

std::vector<std::string> Shader::Names() {
  std::vector<std::string> out;
  for (const Shader& s : BuiltIns()) out.push_back(s.name());
  return out;
}

}  // namespace engine
