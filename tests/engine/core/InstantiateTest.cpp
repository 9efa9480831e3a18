/*
 * Clones objects with Instantiate and checks what the copy shares with its original, where it is
 * placed and when its callbacks run. Links holds handles to compare after a copy, while Recorder
 * components write to the fixture's journal, so the order of callbacks can be read back as a list.
 * Originals come either from the live scene or from templates that Resources finds by name.
 */
#include "CoreFixture.h"

#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

// One handle for each case the copy must tell apart, plus plain values that should carry over
// unchanged.
struct Links : Component {
  Handle<GameObject> child;           // inside the subtree
  Handle<Transform> childTransform;   // inside, as a component
  Handle<GameObject> outside;         // outside the subtree
  std::vector<Handle<Links>> selves;  // inside, in a container
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

}  // namespace

TEST_F(CoreTest, InstantiateRemapsReferencesIntoTheCopy) {
  GameObject* outside = GameObject::Create("outside");
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  Links* links = root->AddComponent<Links>();
  links->child = child;
  links->childTransform = child->transform();
  links->outside = outside;
  // A handle to its own component, so remapping has to reach the elements of a vector as well as
  // plain fields.
  links->selves = {Handle<Links>(links)};
  links->value = 7;

  GameObject* copy = Instantiate(root, Vector3(1, 2, 3), Quaternion::identity());
  ASSERT_NE(copy, nullptr);
  Links* copied = copy->GetComponent<Links>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, links);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copy->name(), "root(Clone)");
  EXPECT_EQ(copied->child.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_EQ(copied->childTransform.get(), copy->transform()->GetChild(0));
  // The target is not under root, so the copy goes on pointing at the same object.
  EXPECT_EQ(copied->outside.get(), outside);
  EXPECT_EQ(copied->selves[0].get(), copied);
  // If the original stands at 1, the copy takes over that 1 and its own Awake makes it 2.
  EXPECT_EQ(copied->awakes, links->awakes + 1);  // copied state, then its own Awake
  EXPECT_EQ(copy->transform()->GetChild(0)->name(), "child");
  EXPECT_TRUE(Approximately(copy->transform()->position(), Vector3(1, 2, 3)));
  // The original is untouched.
  EXPECT_EQ(links->child.get(), child);
}

TEST_F(CoreTest, TemplatesGetNoCallbacksAndCopiesStartInTheScene) {
  GameObject* tmpl = Resources::CreateTemplate("Thing");
  tmpl->AddComponent<Recorder>(&j);
  GameObject* part = Resources::CreateTemplateChild("Part", tmpl->transform());
  part->AddComponent<Recorder>(&j, "part");
  // Two frames would give a live object its Start and Update, so an empty journal shows the
  // template is left out of them.
  Frames(2);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(tmpl->isTemplate());

  GameObject* a = Instantiate(Resources::Load("Thing"));
  EXPECT_FALSE(a->isTemplate());
  // The parent gets both its callbacks before the child gets any. No Start appears, as no frame
  // has run since the copy was made.
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "part.Awake", "part.OnEnable"}));
  EXPECT_EQ(Resources::Load("Nothing"), nullptr);
}

TEST_F(CoreTest, InstantiateUnderAParentKeepsTheLocalPose) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition(Vector3(10, 0, 0));
  GameObject* original = GameObject::Create("o");
  original->transform()->SetLocalPosition(Vector3(0, 1, 0));
  GameObject* copy = Instantiate(original, parent->transform());
  EXPECT_TRUE(Approximately(copy->transform()->position(), Vector3(10, 1, 0)));
  // With true the world position is kept instead: the copy stays at (0, 1, 0) although its parent
  // is at x = 10.
  GameObject* kept = Instantiate(original, parent->transform(), true);
  EXPECT_TRUE(Approximately(kept->transform()->position(), Vector3(0, 1, 0)));
}

TEST_F(CoreTest, InactiveCopiesWaitForActivation) {
  GameObject* original = GameObject::Create("o");
  // Switched off before the Recorder is added, so the original writes nothing and later entries
  // can come only from the copy.
  original->SetActive(false);
  original->AddComponent<Recorder>(&j);
  GameObject* copy = Instantiate(original);
  EXPECT_TRUE(j.empty());
  copy->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}
