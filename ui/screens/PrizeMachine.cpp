#include "ui/screens/PrizeMachine.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/UIManager.h"
#include "ui/screens/SkinItem.h"
#include "ui/screens/SkinPanel.h"
#include "world/EffectManager.h"

#include <algorithm>

using namespace engine;

namespace {
const Vector3 kPileSpawn(20.0f, 280.0f, 0.0f);
}

void PrizeMachine::Init() {
  eggs = PrizePool<int>(kPrizeList);
  const int p = Random::Range(kFirstTopPrizeSlot, eggs.Count());
  replacedPrize = eggs[p];
  eggs[p] = kTopPrize;

  topPrize.Reset();
  skinPanel.Reset();
  if (UIManager* ui = UIManager::Instance.get()) {
    if (Transform* shop = ui->transform()->Find("SkinPanel")) skinPanel = shop->gameObject()->GetComponent<SkinPanel>();
  }
  if (SkinPanel* shop = skinPanel.get()) {
    std::vector<SkinItem*> locked = shop->GetLockedItems();
    if (!locked.empty()) {
      SkinItem* pick = locked[static_cast<size_t>(Random::Range(0, static_cast<int>(locked.size())))];
      lockedSkinIndex = pick->skinIndex;
      if (pick->transform()->childCount() > 0) topPrize = pick->transform()->GetChild(0)->gameObject();
    }
  } else {
    Log::Error("{}: no SkinPanel under the UI root", name());
  }

  if (Transform* old = curEggs.get()) Object::Destroy(old->gameObject());
  curEggs.Reset();
  laying_.clear();
  if (GameObject* tpl = eggsTemplate.get()) {
    GameObject* pile = Instantiate(tpl, transform());
    curEggs = pile->transform();
    pile->transform()->SetLocalPosition(kPileSpawn);
  } else {
    Log::Error("{}: no eggsTemplate", name());
  }
}

bool PrizeMachine::IsLaying(const GameObject* egg) const {
  return std::any_of(laying_.begin(), laying_.end(), [egg](const Handle<GameObject>& h) { return h.get() == egg; });
}

SequencePtr PrizeMachine::LayAnEgg(int& num) {
  Transform* pile = curEggs.get();
  if (pile == nullptr || eggs.Count() == 0) return nullptr;
  std::erase_if(laying_, [](const Handle<GameObject>& h) { return !h; });
  Transform* egg = nullptr;
  for (int i = 0; i < pile->childCount(); ++i) {
    Transform* candidate = pile->GetChild(i);
    if (!candidate->gameObject()->activeSelf()) continue;  // laid already, going at its sequence's end
    // Still dropping for an earlier draw: laying it again would give one egg
    // two sequences, and the first one's end would take the second's reveal.
    if (IsLaying(candidate->gameObject())) continue;
    if (egg == nullptr || candidate->position().y < egg->position().y) egg = candidate;
  }
  if (egg == nullptr) {
    Log::Error("{}: the egg pile is empty", name());
    return nullptr;
  }
  if (auto* body = egg->gameObject()->GetComponent<Rigidbody2D>()) {
    body->SetGravityScale(0.0f);
    body->SetVelocity(Vector2::zero());
    body->SetAngularVelocity(0.0f);
  }
  // It leaves through the machine's floor; the eggs above fall in behind it.
  for (Collider2D* c : egg->gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
  num = eggs.GetReward(0);

  Handle<GameObject> laid(egg->gameObject());
  laying_.push_back(laid);
  Handle<Transform> machine(transform());
  SequencePtr s = Tweens::Sequence();
  s->Append(Tweens::LocalMoveY(egg, kDropY, kDropTime)->SetEase(Ease::Linear));
  s->Insert(kCentreAt, Tweens::LocalMoveX(egg, 0.0f, kCentreTime));
  s->AppendCallback([machine] {
    if (EffectManager* fx = EffectManager::Instance.get()) fx->PlayEggExplodeEffect(machine.get());
  });
  // Hidden now, destroyed when the sequence ends: a destroyed egg would take
  // the sequence, and the reveal hung on it, down with it.
  s->AppendCallback([laid] {
    if (GameObject* o = laid.get()) o->SetActive(false);
  });
  s->AppendInterval(kRevealPause);
  s->OnKill([laid] { Object::Destroy(laid.get()); });
  return s;
}
