#include "world/ChaseItem.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "world/EffectManager.h"
#include "world/TrackTurn.h"

using namespace engine;

namespace {

GameController* Controller() { return GameController::Instance.get(); }

// The character's feet: it keeps to the track's surface (and steps down with
// it) while there is ground under it, a little ahead or behind, or under
// either side, so it runs on over the rails and gaps of a bridge; past the
// end of the track it falls.
constexpr float kProbeUp = 0.4f;
constexpr float kProbeDown = 2.5f;
constexpr float kProbeAlong = 1.0f;
constexpr float kProbeSide = 0.9f;
constexpr float kGravity = 9.81f;
// Neither the projector markers nor the body count as ground.
constexpr int kGroundMask = Physics::DefaultRaycastLayers & ~(1 << 9) & ~(1 << 8);

}  // namespace

void ChaseItem::FixedUpdate() {
  if (!canMove) return;
  const float eased = Mathf::Lerp(curMoveSpeed, maxMoveSpeed, 0.5f);
  if (run_.StartsLongFrame(eased)) curMoveSpeed = eased;
  run_.Step(transform(), curMoveSpeed);
}

void ChaseItem::Update() {
  Transform* t = transform();
  if (canMove) {
    if (!run_.longFrame()) curMoveSpeed = Mathf::Lerp(curMoveSpeed, maxMoveSpeed, 0.5f);
    run_.FinishFrame(t, curMoveSpeed);
  }
  if (!hopping_) FollowGround();
  Bob();
  // Nothing reads a character that ran off the track, and falling for ever costs frames.
  if (t->position().y < kFallLine) Object::Destroy(gameObject());
}

void ChaseItem::FollowGround() {
  Transform* t = transform();
  const Vector3 p = t->position();
  const Vector3 feet = p - Vector3::up() * kFootOffset;
  const Vector3 ahead = Vector3(t->forward().x, 0.0f, t->forward().z).normalized();
  const Vector3 side = Vector3(ahead.z, 0.0f, -ahead.x);
  const Vector3 probes[] = {Vector3::zero(), ahead * kProbeAlong, ahead * -kProbeAlong, side * kProbeSide,
                            side * -kProbeSide};
  bool found = false;
  float ground = 0.0f;
  for (const Vector3& offset : probes) {
    RaycastHit hit;
    if (Physics::Raycast(feet + offset + Vector3::up() * kProbeUp, Vector3::down(), &hit, kProbeUp + kProbeDown,
                         kGroundMask, QueryTriggerInteraction::Ignore)) {
      if (!found || hit.point.y + kFootOffset > ground) ground = hit.point.y + kFootOffset;
      found = true;
    }
    // Ground right under the feet is the surface (a slope included).
    if (found && offset == Vector3::zero()) break;
  }
  const float dt = Time::deltaTime;
  if (found && p.y <= ground + 0.001f) {
    fallSpeed_ = 0.0f;
    t->SetPosition(Vector3(p.x, ground, p.z));
    return;
  }
  fallSpeed_ += kGravity * dt;
  float y = p.y - fallSpeed_ * dt;
  if (found && y <= ground) {
    y = ground;
    fallSpeed_ = 0.0f;
  }
  t->SetPosition(Vector3(p.x, y, p.z));
}

// A running character hops along: its model bounces and squashes a little.
void ChaseItem::Bob() {
  Transform* t = transform();
  if (t->childCount() == 0) return;
  Transform* model = t->GetChild(0);
  float lift = 0.0f;
  float squash = 1.0f;
  if (canMove) {
    runTime_ += Time::deltaTime;
    const float s = Mathf::Sin(runTime_ * 14.0f);
    lift = Mathf::Abs(s) * 0.18f;
    squash = 1.0f - (1.0f - Mathf::Abs(s)) * 0.12f;
  }
  model->SetLocalPosition(Vector3(0.0f, lift - kFootOffset, 0.0f));
  model->SetLocalScale(Vector3(2.0f - squash, squash, 2.0f - squash));
}

void ChaseItem::OnTriggerEnter(Collider* other) {
  if (other == nullptr) return;
  GameObject* o = other->gameObject();
  if (o->CompareTag("LeftTurn")) {
    curGround = o->transform()->childCount() > 0 ? o->transform()->GetChild(0) : nullptr;
    LeftTurn();
  } else if (o->CompareTag("RightTurn")) {
    curGround = o->transform()->childCount() > 0 ? o->transform()->GetChild(0) : nullptr;
    RightTurn();
  }
  GameController* gc = Controller();
  if (o->CompareTag("Player") && gc != nullptr && gc->hasStart) {
    PlayerData* data = PlayerData::GetInstance();
    data->SetCurColledctedChaseItemId(id);
    GameEvents::ChaseItemCaught.Invoke(id);
    data->SetCurChaseItemIndex(data->CurChaseItemIndex() + 1);
    if (EffectManager* fx = EffectManager::Instance.get()) fx->PlayChaseItemCollideEffect(transform()->position());
    Object::Destroy(gameObject());
  }
}

void ChaseItem::OnLevelBegin() {
  canMove = false;
  hopping_ = false;
  fallSpeed_ = 0.0f;
  transform()->SetPosition(Vector3(0.0f, 1.0f, -1.5f));
  transform()->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
  curMoveSpeed = 0.0f;
  maxMoveSpeed = 8.0f;
  turnTime = 1.5f;
}

// Leaps over the waiting body and lands ahead of it, facing along the track.
void ChaseItem::OnGameStart() {
  Transform* t = transform();
  hopping_ = true;
  fallSpeed_ = 0.0f;
  Handle<ChaseItem> self(this);
  auto seq = Tweens::Sequence();
  seq->Append(Tweens::Jump(t, Vector3(0.0f, 1.0f, 5.0f), 1.5f, 1, 0.5f));
  seq->Join(Tweens::Rotate(t, Vector3::zero(), 0.5f));
  seq->OnComplete([self] {
    if (ChaseItem* c = self.get()) {
      c->hopping_ = false;
      c->canMove = true;
    }
  });
}

void ChaseItem::LeftTurn() {
  run_.Halt();
  TurnOntoGround(this, -90.0f, true);
}
void ChaseItem::RightTurn() {
  run_.Halt();
  TurnOntoGround(this, 0.0f, false);
}
