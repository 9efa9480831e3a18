#pragma once
// The directional light: it shines along its object's forward axis. The
// scene's ambient light rides along, since there is only ever one light.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/RegistrySlot.h"
#include "engine/render/RenderTypes.h"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  Color ambientColor{0.45f, 0.45f, 0.5f, 1.0f};

  // The first enabled light; null if none (the render system then uses a
  // default light from above and in front).
  static Light* main();
  LightState state() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;

 private:
  RegistrySlot slot_;
};

}  // namespace engine
