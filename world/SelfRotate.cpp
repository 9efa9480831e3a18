#include "world/SelfRotate.h"

#include "engine/core/Time.h"

using namespace engine;

// Euler angles along the world forward, applied in the object's own frame: an
// unrotated object spins about its forward axis.
void SelfRotate::Update() { transform()->Rotate(transform()->forward() * (90.0f * Time::deltaTime), Space::Self); }
