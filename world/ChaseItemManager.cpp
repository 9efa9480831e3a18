/*
 * Draws a random cycle of chase characters and places a copy of the current one when a level
 * begins. Awake makes the first draw and the player data's event the later ones; OnLevelBegin
 * picks from the cycle by the saved index, which a catch moves on, and OnGameStart sets that copy
 * running.
 */
#include "world/ChaseItemManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/PlayerData.h"
#include "world/ChaseItem.h"

#include <utility>

using namespace engine;

void ChaseItemManager::Awake() {
  PlayerData* data = PlayerData::GetInstance();
  Handle<ChaseItemManager> self(this);
  cycleListener_ = data->OnMaxChaseItemNumChangedEvent.Add([self](int num) {
    if (ChaseItemManager* m = self.get()) m->GetNewThreeOrFourItems(num);
  });
  GetNewThreeOrFourItems(data->MaxChaseItemNum());
  for (size_t i = 0; i < chaseItems.size(); ++i) {
    GameObject* tpl = chaseItems[i].get();
    // Written to the templates, so a copy made at level begin already carries the id it reports
    // when caught.
    if (auto* item = tpl ? tpl->GetComponent<ChaseItem>() : nullptr) item->id = static_cast<int>(i) + 1;
  }
}

void ChaseItemManager::OnDestroy() { PlayerData::GetInstance()->OnMaxChaseItemNumChangedEvent.Remove(cycleListener_); }

// A uniformly random order of all templates, first `num` kept. Drawn from the
// engine's generator so that a seeded run draws the same characters.
void ChaseItemManager::GetNewThreeOrFourItems(int num) {
  std::vector<Handle<GameObject>> order = chaseItems;
  // With four templates, slot 3 swaps with one of 0 to 3, slot 2 with 0 to 2, slot 1 with 0 to 1.
  for (int i = static_cast<int>(order.size()) - 1; i > 0; --i) {
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(Random::Range(0, i + 1))]);
  }
  curItems.clear();
  for (int i = 0; i < num && i < static_cast<int>(order.size()); ++i) curItems.push_back(order[static_cast<size_t>(i)]);
  if (static_cast<int>(curItems.size()) < num)
    Log::Error("{}: {} chase characters cannot fill a cycle of {}", name(), chaseItems.size(), num);
}

void ChaseItemManager::OnLevelBegin() {
  if (ChaseItem* old = curItem.get()) Object::Destroy(old->gameObject());
  curItem.Reset();
  const int index = PlayerData::GetInstance()->CurChaseItemIndex();
  // An index past the cycle places nobody; curItem stays empty and OnGameStart does nothing.
  if (index < 0 || index >= static_cast<int>(curItems.size())) return;
  GameObject* tpl = curItems[static_cast<size_t>(index)].get();
  if (tpl == nullptr) return;
  curItem = Instantiate(tpl)->GetComponent<ChaseItem>();
  if (ChaseItem* item = curItem.get()) item->OnLevelBegin();
}

void ChaseItemManager::OnGameStart() {
  if (ChaseItem* item = curItem.get()) item->OnGameStart();
}
