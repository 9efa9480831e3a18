#pragma once
// One cell of the skin shop: the skin's look, a lock overlay while locked and
// the selection frame. A tap on an unlocked cell picks its skin.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
}  // namespace engine

class SkinPanel;

class SkinItem : public engine::Component {
 public:
  bool hasLocked = true;  // as last refreshed from the player data
  int skinIndex = 0;

  void OnEnable() override;

  void Init(SkinPanel* skinPanel);
  void ShowKuang(bool show);
  void CheckLocked();
  void Unlock();

  engine::GameObject* selectionFrame() const { return kuang.get(); }
  engine::GameObject* lockedMaskObject() const { return lockedMask.get(); }
  engine::GameObject* playerModelObject() const { return playerModel.get(); }

 private:
  void OnClickMBtn();
  void SetSkinIndex();

  engine::Handle<engine::Button> m_Btn;
  engine::Handle<engine::GameObject> kuang;        // child "Kuang"
  engine::Handle<engine::GameObject> lockedMask;   // child "LockedMask"
  engine::Handle<engine::GameObject> playerModel;  // the first child: the skin's look
  engine::Handle<SkinPanel> skinPanel;
};
