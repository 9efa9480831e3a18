/*
 * Checks scene switching through SceneManager and reparenting through transforms. RegisterScenes
 * supplies two scenes whose callbacks each build one object, and Marker counts destructions so
 * that a test can see the old scene go. The tests ask for a load, run frames to let it take
 * effect, then look objects up by name or through handles.
 */
#include "CoreFixture.h"

#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

void RegisterScenes() {
  SceneManager::Register(0, "first", [] { GameObject::Create("in-first")->AddComponent<Marker>(); });
  SceneManager::Register(1, "second", [] { GameObject::Create("in-second"); });
}

}  // namespace

TEST_F(CoreTest, AsyncLoadWaitsForActivationAndKeepsPersistentObjects) {
  RegisterScenes();
  SceneManager::LoadScene(0);
  Frame();
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "first");
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // Handles are used because the switch may destroy either object; a handle turns false once its
  // object is gone, where a raw pointer would dangle.
  Handle<GameObject> keep(keeper);
  Handle<GameObject> old(GameObject::Find("in-first"));
  ASSERT_TRUE(old);

  // The counter is static and outlives a test, so it is zeroed here to count just what the switch
  // below destroys.
  Marker::destroyed = 0;
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  // Several frames run to show that the load holds at 0.9 for as long as activation is withheld.
  Frames(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "first");
  EXPECT_EQ(GameObject::Find("in-second"), nullptr);  // built but not live

  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "second");
  EXPECT_NE(GameObject::Find("in-second"), nullptr);
  EXPECT_FALSE(old);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_TRUE(keep);
}

TEST_F(CoreTest, LoadingAnUnknownIndexChangesNothing) {
  GameObject::Create("stays");
  // RegisterScenes uses 0 and 1, so 42 names no scene here; the operation still comes back usable
  // and already done.
  auto op = SceneManager::LoadSceneAsync(42);
  EXPECT_TRUE(op->isDone());
  Frame();
  EXPECT_NE(GameObject::Find("stays"), nullptr);
}

TEST_F(CoreTest, SetParentKeepsWorldPoseAndSwitchesActivity) {
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition(Vector3(5, 0, 0));
  a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition(Vector3(5, 0, 1));
  b->transform()->SetParent(a->transform());
  EXPECT_TRUE(Approximately(b->transform()->position(), Vector3(5, 0, 1)));
  // +z in the world is -x in a's frame (a is yawed by 90).
  EXPECT_TRUE(Approximately(b->transform()->localPosition(), Vector3(-1, 0, 0)));
  EXPECT_EQ(a->transform()->Find("b"), b->transform());

  b->AddComponent<Recorder>(&j);
  // Moving an enabled object under an inactive parent has to disable its components, although b
  // itself was never switched off.
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  b->transform()->SetParent(hidden->transform());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(j.back(), "r.OnDisable");
}

TEST_F(CoreTest, TransformChangeCountFollowsParents) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  uint32_t before = b->transform()->changeCount();
  // The count was read before this call, so the check below needs just the settling and the
  // parent's move together to raise it.
  b->transform()->Settle();
  a->transform()->SetPosition(Vector3(0, 1, 0));
  EXPECT_GT(b->transform()->changeCount(), before);
  EXPECT_TRUE(Approximately(b->transform()->position(), Vector3(0, 1, 0)));
}
