/*
 * Copies the rectangle's size to the collider every frame, adding a collider if the object has
 * none.
 */
#include "ui/screens/UIBoxCollider.h"

#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void UIBoxCollider::Awake() {
  box = GetComponent<BoxCollider>();
  if (!box) box = gameObject()->AddComponent<BoxCollider>();
  t = GetComponent<RectTransform>();
  // Sizes the collider at once, without waiting for the first frame's Update.
  Update();
}

void UIBoxCollider::Update() {
  BoxCollider* collider = box.get();
  RectTransform* rect = t.get();
  if (collider == nullptr || rect == nullptr) return;
  const Vector2 size = rect->sizeDelta();
  const Vector3 target(size.x, size.y, 1.0f);
  if (collider->size() != target) collider->SetSize(target);
}
