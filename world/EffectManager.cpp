/*
 * Copies effect templates into the scene, starts their particles and times their removal, and
 * flies UI coins from a burst into the coin counter. The particle methods share one path: Spawn
 * checks the template, the caller instantiates it, PlayEffect starts it and attaches the timer.
 * The coin flight uses tweens instead, and each coin is destroyed when its own sequence completes.
 * Other code reaches the manager through Instance, which is set from Awake to OnDestroy.
 */
#include "world/EffectManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/ReferenceScreen.h"
#include "world/SelfDesrtoy.h"

using namespace engine;

namespace {

// UI positions are screen pixels: a burst "unit" is 100 canvas units, so
// the coins spread alike at any window size and on any phone's shape.
float BurstUnit(const GameObject* canvas) {
  // At a canvas scale of 1.5 a unit is 150 pixels. Without a Canvas component the screen height
  // over the reference height stands in for the scale.
  const Canvas* c = canvas != nullptr ? canvas->GetComponent<Canvas>() : nullptr;
  return 100.0f * (c != nullptr ? c->scaleFactor() : static_cast<float>(Screen::height) / kReferenceHeight);
}

// Returns the template itself, not a copy: the callers instantiate it, and on null they play
// nothing.
GameObject* Spawn(const Handle<GameObject>& effect, const char* what) {
  GameObject* tpl = effect.get();
  if (tpl == nullptr) Log::Error("EffectManager: no {} template", what);
  return tpl;
}

}  // namespace

void EffectManager::Awake() { Instance = this; }

void EffectManager::OnDestroy() {
  // A manager that woke later may already have taken Instance; it must not be cleared by the old
  // one going away.
  if (Instance.get() == this) Instance.Reset();
}

void EffectManager::PlayEffect(Transform* effect, float destroyTime) {
  // Attached before the early return below, so the effect is removed whether its particles sit on
  // the root or on its children.
  effect->gameObject()->AddComponent<SelfDesrtoy>()->exisTime = destroyTime;
  if (auto* ps = effect->gameObject()->GetComponent<ParticleSystem>()) {
    ps->Play();
    return;
  }
  for (int i = 0; i < effect->childCount(); ++i) {
    if (auto* ps = effect->GetChild(i)->gameObject()->GetComponent<ParticleSystem>()) ps->Play();
  }
}

void EffectManager::PlayCoinGetEffect(const Vector3& pos, const Quaternion& q, float destroyTime) {
  if (GameObject* tpl = Spawn(CoinGetEffect, "coin get"))
    PlayEffect(Instantiate(tpl, pos, q)->transform(), destroyTime);
}

void EffectManager::PlayStrucExplodeEffect(const Vector3& pos, const Quaternion& q, float destroyTime) {
  if (GameObject* tpl = Spawn(StructureExplodeEffect, "wall explosion")) {
    PlayEffect(Instantiate(tpl, pos, q)->transform(), destroyTime);
  }
}

void EffectManager::PlayChaseItemCollideEffect(const Vector3& pos) {
  if (GameObject* tpl = Spawn(chaseItemCollideEffect, "chase catch")) {
    PlayEffect(Instantiate(tpl, pos, Quaternion::Euler(-90.0f, 0.0f, 0.0f))->transform(), 2.0f);
  }
}

// Detached before it plays: the diamond it starts from is destroyed right after.
void EffectManager::PlayDiamondGetEffect(Transform* parent) {
  GameObject* tpl = Spawn(diamondGetEffect, "diamond get");
  if (tpl == nullptr || parent == nullptr) return;
  Transform* effect = Instantiate(tpl, parent)->transform();
  effect->SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
  // The offset above is in the parent's space, so it is set before detaching; true then keeps the
  // world position reached.
  effect->SetParent(nullptr, true);
  PlayEffect(effect, 2.0f);
}

void EffectManager::PlayEggExplodeEffect(Transform* parent) {
  GameObject* tpl = Spawn(eggExplodeEffect, "egg burst");
  if (tpl == nullptr || parent == nullptr) return;
  Transform* effect = Instantiate(tpl, parent)->transform();
  PlayEffect(effect, 2.0f);
  effect->SetParent(nullptr, true);
}

SequencePtr EffectManager::ShowCoinGetEffect(int num, std::optional<Vector3> pos) {
  GameObject* canvas = GameObject::Find("Canvas");
  // Callers must expect null here and when the canvas or the template is missing.
  if (num < 5) return nullptr;
  GameObject* tpl = Spawn(CoinTemplate, "flying coin");
  if (canvas == nullptr || tpl == nullptr) {
    if (canvas == nullptr) Log::Error("EffectManager: no Canvas for the coin flight");
    return nullptr;
  }
  const Vector3 start = pos ? *pos : (coinEffectPos ? coinEffectPos->position() : Vector3::zero());
  // Taken now: a coin already on its way keeps heading for where the icon was.
  const Vector3 icon = coinIconTrans ? coinIconTrans->position() : start;
  const float unit = BurstUnit(canvas);
  SequencePtr last;
  // 23 coins give 4 flying ones.
  for (int i = 0; i < num / 5; ++i) {
    GameObject* coin = Instantiate(tpl, canvas->transform());
    Transform* t = coin->transform();
    t->SetPosition(start);
    const float r1 = Random::Range(-1.0f, 1.0f);
    const float r2 = Random::Range(-1.0f, 1.0f);
    const Vector3 d = Vector3(r1, r2, 0.0f).normalized();
    // Each coin first bursts 0.5 to 2 units from the start in a random direction, then waits and
    // flies to the icon: 1.0 to 1.5 s in all.
    const float r3 = Random::Range(0.5f, 2.0f);
    const float flight = Random::Range(0.3f, 0.8f);
    Handle<GameObject> handle(coin);
    last = Tweens::Sequence();
    last->Append(Tweens::Move(t, start + d * (r3 * unit), 0.4f));
    last->AppendInterval(0.3f);
    last->Append(Tweens::Move(t, icon, flight)->SetEase(Ease::Linear));
    last->OnComplete([handle] { Object::Destroy(handle.get()); });
  }
  // This is the coin spawned last, not the one landing last: flight times are random, so others
  // may still be up to 0.5 s behind it.
  return last;
}
