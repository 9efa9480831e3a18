/*
 * Builds the root object and wakes its children in a fixed order. Create assembles everything
 * inactive, and activating the root runs Awake, which claims GameNet::ins and then activates the
 * ad manager and analytics.
 */
#include "ads/GameNet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

void GameNet::Awake() {
  // Returning before the children are activated keeps the duplicate's ad manager and analytics
  // from waking.
  if (ins) {
    Object::Destroy(gameObject());
    return;
  }
  ins = this;
  DontDestroyOnLoad(gameObject());
  // Manager first: analytics is started right after it.
  if (GameAd* ad = gameAd.get()) ad->gameObject()->SetActive(true);
  else Log::Error("GameNet '{}': gameAd is not set", name());
  if (GameAn* an = gameAn.get()) an->gameObject()->SetActive(true);
  else Log::Error("GameNet '{}': gameAn is not set", name());
}

GameNet* GameNet::Create() {
  GameObject* root = GameObject::Create("GameNet");
  // Awake reads gameAd and gameAn, so the root stays inactive until both are assigned.
  root->SetActive(false);
  GameObject* adObject = GameObject::Create("GameAd", root->transform());
  adObject->SetActive(false);
  GameAd* ad = adObject->AddComponent<GameAd>();
  GameObject* anObject = GameObject::Create("GameAn", root->transform());
  anObject->SetActive(false);
  GameAn* an = anObject->AddComponent<GameAn>();
  GameNet* net = root->AddComponent<GameNet>();
  net->gameAd = ad;
  net->gameAn = an;
  root->SetActive(true);
  return net;
}

GameNet* GameNet::EnsureCreated() {
  if (GameNet* net = ins.get()) return net;
  return Create();
}
