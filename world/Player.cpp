/*
 * Moves the body along the track and reacts to what it touches. FixedUpdate and Update share each
 * frame's distance through run_, both gated by Running, while Shift, Duang and the tweens write
 * the shape. Collisions sort out ground, bridges and wall blocks; triggers handle pickups, turns
 * and the finish. On a new body OnLevelBegin comes first and leaves it standing; OnGameStart then
 * lets it run, once the controller's hasStart is set too.
 */
#include "world/Player.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "game/GameEvents.h"
#include "game/PlayerData.h"
#include "track/CameraCtrl.h"
#include "ui/hud/MainPanel.h"
#include "world/EffectManager.h"
#include "world/Extentions.h"
#include "world/Structure.h"
#include "world/TrackTurn.h"
#include "world/VibrateManager.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

GameController* Controller() { return GameController::Instance.get(); }

void ExplodeWallOf(GameObject* block) {
  GameObject* wall = block->parentObject();
  if (wall == nullptr) return;
  if (auto* structure = wall->GetComponent<Structure>()) structure->Explode();
}

// Physics may move the body along Y alone, so that it falls; the forward run writes the transform
// directly.
constexpr RigidbodyConstraints kRunning = RigidbodyConstraints::FreezePositionX |
                                          RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation;

}  // namespace

void Player::Awake() {
  rigid = GetComponent<Rigidbody>();
  gameObject()->SetTag("Player");
  // Fast, thin bodies must not tunnel through wall blocks.
  if (Rigidbody* rb = rigid.get()) {
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    rb->SetMaxLinearVelocity(kMaxFallSpeed);
  }
}

// The two flags clear at different times: landing resets hasCollideStructure at once, while
// canMove stays false until RecoverAfterHit ends the throw back.
bool Player::Running() const {
  GameController* gc = Controller();
  return gc != nullptr && gc->hasStart && !hasCollideStructure && canMove;
}

void Player::FixedUpdate() {
  // Comes before the Running check, so that bridges are still given up while the body is held.
  SettleBridgeLeaves();
  if (!Running()) return;
  // Half the remaining difference each frame, whatever the frame time.
  const float eased = Mathf::Lerp(curMoveSpeed, maxMoveSpeed, 0.5f);
  // From rest towards 8 the speed goes 4, 6, 7. Later steps of the same long frame get false here,
  // so the speed still eases once per frame.
  if (run_.StartsLongFrame(eased)) curMoveSpeed = eased;
  run_.Step(transform(), curMoveSpeed);
}

void Player::Update() {
  GameController* gc = Controller();
  if (gc == nullptr || !gc->hasStart) return;
  if (Running()) {
    // A long frame was eased in its first physics step; doing it again would count the frame
    // twice.
    if (!run_.longFrame()) curMoveSpeed = Mathf::Lerp(curMoveSpeed, maxMoveSpeed, 0.5f);
    run_.FinishFrame(transform(), curMoveSpeed);
  }
  // Outside the Running check, as a body thrown back off the track can fall while it may not run.
  if (transform()->position().y < kFallLine) gc->Fail();
}

// What one axis gains the other loses. From (1, 1), Shift(0.25) gives x 0.75 and y 1.25;
// Shift(0.8) would give 0.2 and 1.8, clamped to 0.4 and 1.6.
void Player::Shift(float yDelta) {
  Vector3 s = transform()->localScale();
  transform()->SetLocalScale(
      Vector3(Mathf::Clamp(s.x - yDelta, minScale, maxScale), Mathf::Clamp(s.y + yDelta, minScale, maxScale), s.z));
}

void Player::Duang() {
  Transform* t = transform();
  Vector3 overshoot = t->localScale().y >= 1.0f ? Vector3(1.3f, 0.7f, 1.0f) : Vector3(0.7f, 1.3f, 1.0f);
  Handle<Transform> self(t);
  duangTween = Tweens::Scale(t, overshoot, 0.2f)->OnComplete([self] {
    if (Transform* tr = self.get()) Tweens::Scale(tr, Vector3::one(), 0.1f);
  });
}

void Player::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (other == nullptr) return;
  if (!other->CompareTag("Structure")) {
    // Landing on the ground (or a bridge) after a knock-back ends it.
    hasCollideStructure = false;
    if (other->CompareTag("Bridge")) CountBridgeTouch(other);
    return;
  }
  if (hasCollideStructure) {
    // Still stuck in the wall after a hit: break through.
    ExplodeWallOf(other);
    return;
  }
  PlayerData* data = PlayerData::GetInstance();
  if (data->IsSpecialState) {
    ExplodeWallOf(other);
    return;
  }
  hasCollideStructure = true;
  GameEvents::WallHit.Invoke();
  canMove = false;
  // Gravity would otherwise pull against the jump tween below.
  if (Rigidbody* rb = rigid.get()) rb->SetConstraints(RigidbodyConstraints::FreezeAll);
  curMoveSpeed = 0.0f;
  data->Energy = 0;
  if (MainPanel* hud = MainPanel::Instance.get()) hud->ChangeEnergy();
  // Its 0.3 s wait matches the jump's length; a shorter one would let the run push forward against
  // the throw back.
  StartRoutine(RecoverAfterHit());
  Transform* t = transform();
  Tweens::Jump(t, t->position() - t->forward() * 2.0f, 0.3f, 1, 0.3f)->SetEase(Ease::Linear);
  if (GameController* gc = Controller()) {
    if (CameraCtrl* cam = gc->cameraCtrl.get()) cam->OnCollideStructure();
  }
}

Routine Player::RecoverAfterHit() {
  co_await Wait(0.3f);
  // Gravity acts again; the track keeps steering the body sideways.
  if (Rigidbody* rb = rigid.get()) rb->SetConstraints(kRunning);
  hasCollideStructure = false;
  canMove = true;
}

void Player::CountBridgeTouch(GameObject* bridge) {
  // Back on a bridge it was leaving: the same crossing.
  std::erase_if(bridgesLeaving_, [bridge](const auto& entry) { return entry.first.get() == bridge; });
  auto it = std::find_if(bridgeTouches_.begin(), bridgeTouches_.end(),
                         [bridge](const auto& entry) { return entry.first.get() == bridge; });
  if (it == bridgeTouches_.end()) bridgeTouches_.emplace_back(bridge, 1);
  else ++it->second;
}

void Player::OnCollisionExit(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (other == nullptr || !other->CompareTag("Bridge")) return;
  // A bridge of several colliders is left once, when the last of them is.
  std::erase_if(bridgeTouches_, [](const auto& entry) { return !entry.first; });
  auto it = std::find_if(bridgeTouches_.begin(), bridgeTouches_.end(),
                         [other](const auto& entry) { return entry.first.get() == other; });
  // The test itself counts down: with two colliders touched, the first exit leaves 1 and returns,
  // the second reaches 0 and goes on.
  if (it != bridgeTouches_.end() && --it->second > 0) return;
  if (it != bridgeTouches_.end()) bridgeTouches_.erase(it);
  const bool leaving = std::any_of(bridgesLeaving_.begin(), bridgesLeaving_.end(),
                                   [other](const auto& entry) { return entry.first.get() == other; });
  if (!leaving) bridgesLeaving_.emplace_back(other, 0);
}

// Before each physics step: a bridge untouched for long enough has been left.
void Player::SettleBridgeLeaves() {
  if (bridgesLeaving_.empty()) return;
  std::vector<Handle<GameObject>> left;
  std::erase_if(bridgesLeaving_, [&left](auto& entry) {
    if (!entry.first) return true;
    // The count starts at 0, so steps 1 to 5 keep the entry and the sixth gives the bridge up.
    if (++entry.second <= kBridgeLeaveSteps) return false;
    left.push_back(entry.first);
    return true;
  });
  // Done after the erase, so that nothing a new copy sets off can change the vector while it is
  // walked.
  for (const Handle<GameObject>& bridge : left) {
    if (GameObject* b = bridge.get()) LeaveBridge(b);
  }
}

// The real bridge stays as it is; a copy laid over it fades for 2 s and is then destroyed.
void Player::LeaveBridge(GameObject* bridge) {
  Transform* bt = bridge->transform();
  GameObject* copy = Instantiate(bridge, bt->position(), bt->rotation());
  // A picture of the bridge: nothing in it may be touched or collected again.
  for (Collider* c : copy->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  copy->SetTag("Untagged");
  Handle<GameObject> handle(copy);
  Extentions::DoFadeEffect(copy, 2.0f)->OnComplete([handle] { Object::Destroy(handle.get()); });
  VibrateManager::VibrateMedium();
}

void Player::OnTriggerEnter(Collider* other) {
  if (other == nullptr) return;
  GameObject* o = other->gameObject();
  GameController* gc = Controller();
  PlayerData* data = PlayerData::GetInstance();
  EffectManager* fx = EffectManager::Instance.get();
  const std::string& name = o->name();
  if (name == "Coin") {
    const bool rewardLevel = gc != nullptr && gc->IsRewardLevel();
    if (rewardLevel) data->CurLevelCoin += 1;
    else data->PickCoin();
    GameEvents::CoinPicked.Invoke(rewardLevel);
    if (fx != nullptr) {
      fx->PlayCoinGetEffect(o->transform()->position(), Quaternion::Euler(0.0f, 180.0f, 0.0f) * transform()->rotation(),
                            1.0f);
    }
    GameObject* coin = o->parentObject();
    // The trigger can sit on a child, so the parent goes too, taking the whole coin away.
    Object::Destroy(coin != nullptr ? coin : o);
  } else if (name.find("Diamond") != std::string::npos) {
    data->DiamondNum += 1;
    GameEvents::DiamondPicked.Invoke();
    if (fx != nullptr) fx->PlayDiamondGetEffect(o->transform());
    Object::Destroy(o);
  }
  if (o->CompareTag("LeftTurn")) {
    curGround = o->transform()->childCount() > 0 ? o->transform()->GetChild(0) : nullptr;
    LeftTurn();
  } else if (o->CompareTag("RightTurn")) {
    curGround = o->transform()->childCount() > 0 ? o->transform()->GetChild(0) : nullptr;
    RightTurn();
  } else if (o->CompareTag("FinishLine")) {
    Finish();
  }
}

void Player::LeftTurn() {
  run_.Halt();
  TurnOntoGround(this, -90.0f, true);
}
void Player::RightTurn() {
  run_.Halt();
  TurnOntoGround(this, 0.0f, false);
}

void Player::Finish() {
  GameController* gc = Controller();
  if (gc == nullptr || !gc->hasStart) return;
  // Stops the run, the drag and the fall check, and makes a second touch of the finish return
  // above.
  gc->hasStart = false;
  finishing_ = true;
  Transform* t = transform();
  Tweens::Pause(t);
  auto seq = Tweens::Sequence();
  // Hop, spin and scaling share one second; with the 0.8 s rest, LevelFinish comes after 1.8 s.
  // For a level body 900 degrees is two and a half turns.
  seq->Append(Tweens::Jump(t, t->position() + t->forward() * 6.0f, 2.0f, 1, 1.0f)->SetEase(Ease::Linear));
  seq->Join(Tweens::RotateAdd(t, Vector3::up(), t->eulerAngles().x + 900.0f, 1.0f));
  seq->Join(Tweens::Scale(t, Vector3::one(), 1.0f));
  seq->AppendInterval(0.8f);
  seq->OnComplete([] {
    if (GameController* c = Controller()) c->LevelFinish();
  });
}

// A squash of 0.2 s, then a hop of 0.5 s that turns the body from OnLevelBegin's 180 degrees to 0.
// canMove alone starts nothing, as Running also asks for hasStart.
void Player::OnGameStart() {
  canMove = true;
  Transform* t = transform();
  Tweens::Pause(t);
  Handle<Player> self(this);
  auto seq = Tweens::Sequence();
  seq->Append(Tweens::Scale(t, Vector3(1.3f, 0.7f, 1.0f), 0.2f));
  seq->Append(Tweens::Scale(t, Vector3::one(), 0.2f));
  seq->Join(Tweens::Jump(t, t->position(), 0.5f, 1, 0.5f));
  seq->Join(Tweens::Rotate(t, Vector3::zero(), 0.5f)->SetEase(Ease::Linear));
  seq->OnComplete([self] {
    if (Player* p = self.get()) p->canMove = true;
  });
}

void Player::OnLevelBegin() {
  Transform* t = transform();
  t->SetPosition(Vector3(0.0f, 1.0f, 0.0f));
  t->SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
  t->SetLocalScale(Vector3::one());
  curMoveSpeed = 0.0f;
  ExitSpecialState();
  canMove = false;
}

void Player::OnRevive() {
  // The fall's speed would take the body through the slab it is put on, and
  // its shape is the one it fell with, the release unseen meanwhile.
  if (Rigidbody* rb = rigid.get()) {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  // Killed before the scale is set, or the wobble's next frame would overwrite it.
  if (duangTween) duangTween->Kill();
  duangTween.reset();
  transform()->SetLocalScale(Vector3::one());
}

// curMoveSpeed follows by easing: 8, 10, 11, 11.5. At 30 fps a speed of 12 is a stride of 0.4,
// under ForwardRun's kMaxStride of 0.5; check a higher speed against that limit.
void Player::EnterSpecialState() {
  maxMoveSpeed = 12.0f;
  turnTime = 0.8f;
  SetTrail(true);
}

void Player::ExitSpecialState() {
  maxMoveSpeed = 8.0f;
  turnTime = 1.5f;
  SetTrail(false);
}

// The trail has to be the body's second child. A body without one, or without a ParticleSystem on
// it, runs with no trail.
void Player::SetTrail(bool on) {
  Transform* t = transform();
  if (t->childCount() < 2) return;
  auto* ps = t->GetChild(1)->gameObject()->GetComponent<ParticleSystem>();
  if (ps == nullptr) return;
  if (on) ps->Play();
  else ps->Stop();
}
