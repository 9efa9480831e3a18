#include "world/PlayerCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/GameController.h"
#include "game/PlayerData.h"
#include "game/ReferenceScreen.h"
#include "track/CameraCtrl.h"
#include "ui/hud/MainPanel.h"
#include "world/Player.h"
#include "world/Structure.h"

using namespace engine;

void PlayerCtrl::Awake() {
  PlayerData* data = PlayerData::GetInstance();
  Handle<PlayerCtrl> self(this);
  skinListener_ = data->OnSkinSelectedEvent.Add([self](int index) {
    if (PlayerCtrl* pc = self.get()) pc->ChangePlayer(index);
  });
  curPlayerTemplate = TemplateFor(data->CurSkinIndex());
}

void PlayerCtrl::OnDestroy() { PlayerData::GetInstance()->OnSkinSelectedEvent.Remove(skinListener_); }

GameObject* PlayerCtrl::TemplateFor(int index) const {
  const int count = static_cast<int>(playerTemplates.size());
  if (index < 0 || index >= count) {
    // A broken saved skin must not stop the game; the saved value stays until a skin is chosen.
    Log::Warn("{}: no body template for skin {}, using skin 0", name(), index);
    index = 0;
  }
  return count > 0 ? playerTemplates[static_cast<size_t>(index)].get() : nullptr;
}

void PlayerCtrl::ChangePlayer(int index) {
  curPlayerTemplate = TemplateFor(index);
  OnLevelBegin();
}

void PlayerCtrl::OnLevelBegin() {
  if (Player* old = curPlayer.get()) Object::Destroy(old->gameObject());
  curPlayer.Reset();
  ahead_.Reset();
  if (Transform* p = projector.get()) p->gameObject()->SetActive(false);
  GameObject* tpl = curPlayerTemplate.get();
  if (tpl == nullptr) {
    Log::Error("{}: no body template to spawn", name());
    return;
  }
  GameObject* body = Instantiate(tpl);
  curPlayer = body->GetComponent<Player>();
  if (GameController* gc = GameController::Instance.get()) {
    if (CameraCtrl* cam = gc->cameraCtrl.get()) cam->SetTarget(body->transform());
  }
  if (Player* p = curPlayer.get()) p->OnLevelBegin();
  else Log::Error("{}: body template {} has no Player", name(), tpl->name());
}

void PlayerCtrl::OnGameStart() {
  if (Player* p = curPlayer.get()) p->OnGameStart();
}

void PlayerCtrl::EnterSpecialState() {
  if (Player* p = curPlayer.get()) p->EnterSpecialState();
}

void PlayerCtrl::ExitSpecialState() {
  if (Player* p = curPlayer.get()) p->ExitSpecialState();
}

Structure* PlayerCtrl::AheadStructure() const { return ahead_.get(); }

void PlayerCtrl::Update() {
  GameController* gc = GameController::Instance.get();
  Player* p = curPlayer.get();
  const bool live = gc != nullptr && gc->hasStart && p != nullptr;

  // Pointer height in reference pixels: a drag across the same share of the
  // screen shapes the body the same in any window.
  const float y = Input::mousePosition().y * kReferenceHeight / static_cast<float>(Mathf::Max(1, Screen::height));
  // Every press starts from where it is, whether it is taken or not, and the
  // pointer's way while the run is not live counts for nothing: the body
  // changes shape only as the pointer moves on a live run. Nor does a change
  // of the screen's size (a rotation, a phone's address bar) count: it moves
  // the reading with the finger still, so the drag starts anew from there.
  const bool screenChanged = DragScreenChanged();
  if (!live || Input::GetMouseButtonDown(0) || screenChanged) curY = lastY = y;
  if (!live) return;
  if (Input::GetMouseButtonDown(0) && gc->canControl) {
    if (p->duangTween) p->duangTween->Pause();
    curY = lastY = y;
  } else if (Input::GetMouseButton(0)) {
    curY = y;
    p->Shift((curY - lastY) * kShiftPerPixel);
    lastY = curY;
  } else if (Input::GetMouseButtonUp(0)) {
    p->Duang();
  }

  UpdateProjector();
  UpdateProgress();
}

bool PlayerCtrl::DragScreenChanged() {
  // A new press is read on the screen as it is now.
  const bool held = Input::GetMouseButton(0) && !Input::GetMouseButtonDown(0);
  if (!held) awaitingReport_ = false;
  if (Screen::width != dragScreenWidth_ || Screen::height != dragScreenHeight_) {
    dragScreenWidth_ = Screen::width;
    dragScreenHeight_ = Screen::height;
    // A shell may go on reporting the point it read on the old screen until
    // the finger moves, so the first report after this frame starts anew too.
    awaitingReport_ = held;
    return true;
  }
  if (!awaitingReport_ || Input::frameEvents().empty()) return false;
  awaitingReport_ = false;
  return true;
}

void PlayerCtrl::UpdateProjector() {
  Transform* body = curPlayer->transform();
  Transform* proj = projector.get();
  RaycastHit hit;
  if (Physics::Raycast(body->position(), body->forward(), &hit, kProjectorDistance, kProjectorMask)) {
    Transform* mark = hit.collider->transform();
    // The marker sits in a wall beside its blocks; the wall is what the player reads.
    Transform* wall = mark->parent();
    ahead_ = wall != nullptr ? wall->GetComponentInChildren<Structure>(true) : nullptr;
    if (proj == nullptr) return;
    proj->SetLocalScale(body->localScale());
    proj->SetPosition(mark->position());
    proj->SetRotation(body->rotation());
    if (!proj->gameObject()->activeSelf()) proj->gameObject()->SetActive(true);
  } else {
    ahead_.Reset();
    if (proj != nullptr && proj->gameObject()->activeSelf()) proj->gameObject()->SetActive(false);
  }
}

void PlayerCtrl::UpdateProgress() {
  const float length = PlayerData::GetInstance()->CurLevelPathLength;
  const Vector3 p = curPlayer->transform()->position();
  // No laid length yet (a first level that is a reward level): nothing run.
  lastProgress_ = length > 0.0f ? (Mathf::Abs(p.x) + Mathf::Abs(p.z)) / length : 0.0f;
  if (MainPanel* hud = MainPanel::Instance.get()) hud->UpdateLevelProgress(lastProgress_);
}
