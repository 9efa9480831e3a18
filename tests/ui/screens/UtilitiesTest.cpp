// The small UI components: picture fit, UI box collider, screenshot key.
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/PicFitBox.h"
#include "ui/screens/ScreenCut.h"
#include "ui/screens/UIBoxCollider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

class UtilitiesTest : public EngineTest {
 protected:
  void SetUp() override {
    FreshScene();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    canvas = root->transform();
  }
  Transform* canvas = nullptr;
};

// The height follows the width at the sprite's aspect; without a sprite the
// last height stays.
TEST_F(UtilitiesTest, PicFitBoxKeepsTheSpritesAspect) {
  RectTransform* rt = RectTransform::Create("Picture", canvas);
  auto* le = rt->gameObject()->AddComponent<LayoutElement>();
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetSprite(Sprite::Create(nullptr, Rect(0, 0, 200, 100)));
  le->SetPreferredWidth(300);
  rt->gameObject()->AddComponent<PicFitBox>();
  Frames(1);
  EXPECT_FLOAT_EQ(le->preferredHeight(), 150.0f);
  le->SetPreferredWidth(500);
  Frames(1);
  EXPECT_FLOAT_EQ(le->preferredHeight(), 250.0f);
  image->SetSprite(nullptr);
  le->SetPreferredWidth(100);
  Frames(1);
  EXPECT_FLOAT_EQ(le->preferredHeight(), 250.0f);
}

// A collider already there is kept and sized to the rectangle, depth 1; one
// is added when there is none; the size follows the rectangle each frame.
TEST_F(UtilitiesTest, UIBoxColliderFollowsTheRectangle) {
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "existing collider" : "no collider");
    RectTransform* rt = RectTransform::Create("Box", canvas);
    rt->SetSizeDelta({320, 90});
    BoxCollider* before = existing ? rt->gameObject()->AddComponent<BoxCollider>() : nullptr;
    if (before != nullptr) before->SetSize({5, 5, 5});
    rt->gameObject()->AddComponent<UIBoxCollider>();
    std::vector<BoxCollider*> boxes = rt->gameObject()->GetComponents<BoxCollider>();
    ASSERT_EQ(boxes.size(), 1u);
    if (before != nullptr) {
      EXPECT_EQ(boxes[0], before);
    }
    EXPECT_EQ(boxes[0]->size(), Vector3(320, 90, 1)) << "sized at once";
    rt->SetSizeDelta({40, 60});
    Frames(1);
    EXPECT_EQ(boxes[0]->size(), Vector3(40, 60, 1));
  }
}

// P makes the folder when it is missing and asks for a capture; two presses
// in two frames name two files.
TEST_F(UtilitiesTest, ScreenCutWritesIntoTheScreenShotFolder) {
  const std::filesystem::path data =
      std::filesystem::path(::testing::TempDir()) / ("screencut_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const std::filesystem::path before = Paths::DataFolder();
  Paths::SetDataFolder(data);
  GameObject::Create("Tools")->AddComponent<ScreenCut>();
  Log::StartCapture();
  Frames(1);
  for (int press = 0; press < 2; ++press) {
    Input::InjectKey(KeyCode::P, true);
    Frames(1);
    Input::InjectKey(KeyCode::P, false);
    Frames(1);
  }
  std::vector<std::string> paths;
  for (const std::string& line : Log::Captured()) {
    const size_t at = line.find("ScreenImage=");
    if (at != std::string::npos) paths.push_back(line.substr(at + 12));
  }
  Log::StopCapture();
  Paths::SetDataFolder(before);
  EXPECT_TRUE(std::filesystem::is_directory(data / "ScreenShot"));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_NE(paths[0], paths[1]);
  for (const std::string& p : paths) {
    const std::filesystem::path path(p);
    EXPECT_EQ(path.parent_path(), data / "ScreenShot");
    EXPECT_EQ(path.extension(), ".png");
    // Ticks of 100 ns since 0001-01-01: this century is past 6.3e17.
    EXPECT_GT(std::stoll(path.stem().string()), 630000000000000000LL);
  }
  std::filesystem::remove_all(data);
}

}  // namespace
