/*
 * Checks visibility, material sharing, light and camera state, particle simulation and screenshot
 * refusal through real scene objects on a device that draws no pixels. The fixture installs that
 * device, opens a fresh scene and fixes the screen size. Rendering tests then build objects, call
 * Frame() and read isVisible() or RenderSystem::lastStats(). Those answers describe the last drawn
 * frame, so a change to the scene needs another Frame() before it shows. Particle tests mostly
 * step their system by hand with Simulate().
 */
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class RenderComponents : public EngineTest {
 protected:
  void SetUp() override {
    RenderDevice::UseNull();
    FreshScene("render");
    Screen::width = 540;
    Screen::height = 960;
  }

  Camera* MakeCamera(const Vector3& at) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(at);
    return go->AddComponent<Camera>();
  }
  MeshRenderer* MakeBox(const Vector3& at, std::shared_ptr<Material> m = nullptr) {
    auto* go = GameObject::Create("Box");
    go->transform()->SetPosition(at);
    return go->AddComponent<MeshRenderer>(box, m);
  }
  // One mesh for all boxes of a test; boxes with different meshes could not fall into one batch.
  std::shared_ptr<Mesh> box = Primitives::Box();
};

TEST_F(RenderComponents, NullDeviceTellsWhatTheCameraSees) {
  MakeCamera(Vector3::zero());
  MeshRenderer* ahead = MakeBox({0, 0, 5});
  MeshRenderer* behind = MakeBox({0, 0, -5});
  // Stands straight behind the box at z 5 and still counts as visible: the test is against the
  // camera's view, not against what covers what.
  MeshRenderer* hidden = MakeBox({0, 0, 6});
  EXPECT_FALSE(ahead->isVisible());  // nothing drawn yet
  Frame();
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_TRUE(hidden->isVisible());

  // Moved behind, switched off, or its object hidden: not seen in the next frame.
  ahead->transform()->SetPosition({0, 0, -8});
  behind->transform()->SetPosition({0, 1, 8});
  hidden->gameObject()->SetActive(false);
  Frame();
  EXPECT_FALSE(ahead->isVisible());
  EXPECT_TRUE(behind->isVisible());
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(Camera::main()->IsVisible(behind->bounds()));
  EXPECT_FALSE(Camera::main()->IsVisible(ahead->bounds()));
  // Only the box now at z 8 is left in view, hence a single batch.
  EXPECT_EQ(RenderSystem::lastStats().opaqueBatches, 1);
}

// Headless: no draw lists, the same answers, worked out when asked.
TEST_F(RenderComponents, VisibilityOnlyNullDeviceGivesTheSameAnswers) {
  // Replaces the device from SetUp with one that builds no draw lists, which is why opaqueBatches
  // stays 0 below even though a box is visible.
  RenderDevice::UseNull(RenderDevice::NullScene::VisibilityOnly);
  Camera* cam = MakeCamera(Vector3::zero());
  MeshRenderer* ahead = MakeBox({0, 0, 5});
  MeshRenderer* behind = MakeBox({0, 0, -5});
  MeshRenderer* layered = MakeBox({1, 0, 5});
  layered->gameObject()->SetLayer(5);
  // Every bit but bit 5 is set, so the box on layer 5 is skipped although it stands in view right
  // beside the visible one.
  cam->cullingMask = ~(1u << 5);
  EXPECT_FALSE(ahead->isVisible());  // nothing drawn yet
  Frame();
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(layered->isVisible());
  EXPECT_EQ(RenderSystem::lastStats().opaqueBatches, 0) << "nothing was listed";

  // Enabled after the frame was drawn: not in it.
  MeshRenderer* late = MakeBox({0, 0, 6});
  EXPECT_FALSE(late->isVisible());
  ahead->transform()->SetPosition({0, 0, -8});
  behind->transform()->SetPosition({0, 1, 8});
  Frame();
  EXPECT_TRUE(late->isVisible());
  EXPECT_FALSE(ahead->isVisible()) << "its bounds follow the move";
  EXPECT_TRUE(behind->isVisible());
  late->gameObject()->SetActive(false);
  Frame();
  EXPECT_FALSE(late->isVisible());
  // The chosen device outlives this test, so the ordinary null device is put back for whatever
  // runs next.
  RenderDevice::UseNull();
}

TEST_F(RenderComponents, NoCameraSeesNothingAndCullingMasksSkipLayers) {
  MeshRenderer* r = MakeBox({0, 0, 5});
  // A frame without a camera still has to run through; it just marks nothing as seen.
  Frame();
  EXPECT_FALSE(r->isVisible());
  Camera* cam = MakeCamera(Vector3::zero());
  r->gameObject()->SetLayer(5);
  cam->cullingMask = ~(1u << 5);
  Frame();
  EXPECT_FALSE(r->isVisible());
  // Now bit 5 alone is set. The box has not moved, so the mask is the only thing that can turn it
  // visible.
  cam->cullingMask = 1u << 5;
  Frame();
  EXPECT_TRUE(r->isVisible());
}

TEST_F(RenderComponents, MaterialGivesAnOwnCopyThatInstantiateCopiesToo) {
  auto shared = Material::Create("Standard", Color::green());
  MeshRenderer* a = MakeBox({0, 0, 5}, shared);
  MeshRenderer* b = MakeBox({1, 0, 5}, shared);
  // The first material() call swaps in a copy owned by this renderer, so the red reaches neither
  // the shared material nor the other box.
  a->material()->SetColor(Color::red());
  EXPECT_NE(a->sharedMaterial(), shared);
  EXPECT_EQ(shared->color(), Color::green());
  EXPECT_EQ(b->sharedMaterial(), shared);
  EXPECT_EQ(a->material(), a->sharedMaterial());  // made once, then kept

  // Cloning must also clone the own material. If both objects pointed at one, the alpha of 0.25
  // set on the copy below would show on the original too.
  GameObject* copy = Instantiate(a->gameObject());
  auto* ca = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(ca, nullptr);
  EXPECT_NE(ca->sharedMaterial(), a->sharedMaterial());
  EXPECT_EQ(ca->sharedMaterial()->color(), Color::red());
  ca->material()->SetAlpha(0.25f);
  EXPECT_EQ(a->sharedMaterial()->color().a, 1.0f);
  // The copy of a renderer without its own material keeps sharing.
  auto* cb = Instantiate(b->gameObject())->GetComponent<MeshRenderer>();
  EXPECT_EQ(cb->sharedMaterial(), shared);

  MakeCamera(Vector3::zero());
  Frame();
  EXPECT_TRUE(ca->isVisible());  // the copy registered itself
  // Red, its copy and the shared green differ only in colour: one draw.
  EXPECT_EQ(RenderSystem::lastStats().opaqueBatches, 1);
  // Counts both boxes and both clones, so each clone has to be drawn as an item of its own.
  EXPECT_EQ(RenderSystem::lastStats().itemsDrawn, 4);  // and the shared one's copy
}

TEST_F(RenderComponents, LightAndCameraReportTheirState) {
  auto* lightGo = GameObject::Create("Sun");
  // A quarter turn about x tips forward (0, 0, 1) to (0, -1, 0), the direction the light is
  // expected to report.
  lightGo->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
  auto* light = lightGo->AddComponent<Light>();
  light->intensity = 0.5f;
  EXPECT_EQ(Light::main(), light);
  EXPECT_TRUE(Approximately(light->state().direction, Vector3::down(), 1e-5f));
  Camera* cam = MakeCamera({0, 0, -10});
  // 540 / 960 = 0.5625, taken from the screen size set in SetUp.
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
  // The camera looks straight at the origin from 10 units away, so the point lands mid-screen at
  // (270, 480), and z is the distance in world units rather than a 0 to 1 depth.
  const Vector3 s = cam->WorldToScreenPoint(Vector3::zero());
  EXPECT_NEAR(s.x, 270, 1e-3f);
  EXPECT_NEAR(s.y, 480, 1e-3f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
  const Ray ray = cam->ScreenPointToRay(Vector3(270, 480, 0));
  EXPECT_TRUE(Approximately(ray.direction, Vector3::forward(), 1e-5f));
  EXPECT_TRUE(Approximately(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), Vector3::zero(), 1e-4f));
  lightGo->SetActive(false);
  // A light on an inactive object does not count, and with no other light the answer is null.
  EXPECT_EQ(Light::main(), nullptr);
}

class Particles : public RenderComponents {
 protected:
  // The settings are written after AddComponent, when the system is already playing. That works
  // because bursts are emitted by Simulate(), not at the moment the component is added.
  ParticleSystem* Make(bool looping, float rate, std::vector<ParticleBurst> bursts) {
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = looping;
    ps->rateOverTime = rate;
    ps->bursts = std::move(bursts);
    ps->startLifetime = 0.5f;
    ps->duration = 1.0f;
    return ps;
  }
};

TEST_F(Particles, BurstsLiveTheirLifetimeAndOneShotsEnd) {
  // Each particle lives 0.5 s, so the burst of 20 is gone at 0.5 and the burst of 5 at 0.75. The
  // steps below put the clock at 0.1, 0.3, 0.6 and 1.1.
  ParticleSystem* ps = Make(false, 0, {{0.0f, 20}, {0.25f, 5}});
  EXPECT_TRUE(ps->isPlaying());  // plays on awake
  // Make never adds a renderer, so the particle system has to bring its own.
  ASSERT_NE(ps->GetComponent<ParticleSystemRenderer>(), nullptr);
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->Simulate(0.2f);  // t = 0.3: the second burst
  EXPECT_EQ(ps->particleCount(), 25);
  ps->Simulate(0.3f);  // t = 0.6: the first burst is over
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Simulate(0.5f);  // past the duration: a one-shot stops
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // Play() on a finished one-shot rewinds its clock, so the burst at time 0 fires again on the
  // next step.
  ps->Play();
  ps->Simulate(0.01f);
  EXPECT_EQ(ps->particleCount(), 20);
  // A pooled effect switched off and on plays again from the start.
  ps->gameObject()->SetActive(false);
  ps->gameObject()->SetActive(true);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Simulate(0.01f);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(Particles, ContinuousEmissionLoopsAtItsRateUntilStopped) {
  ParticleSystem* ps = Make(true, 40, {});
  // Longer than the whole test, so no particle dies and the count equals what was emitted: 40 per
  // second for 150 * 0.02 = 3 seconds gives 120. The tolerance of 1 allows for rounding in the
  // summed steps.
  ps->startLifetime = 10.0f;
  for (int i = 0; i < 150; ++i) ps->Simulate(0.02f);  // three seconds, three cycles
  EXPECT_NEAR(ps->particleCount(), 120, 1);
  // Stop() ends emission only, so another second leaves the count as it was; Stop(true) also
  // removes the living.
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());  // the living finish first
  ps->Simulate(1.0f);
  EXPECT_NEAR(ps->particleCount(), 120, 1);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, MoveFadeAndShrinkOverTheirLife) {
  ParticleSystem* ps = Make(false, 0, {{0.0f, 50}});
  ps->startSpeed = 2.0f;
  ps->spreadAngle = 30.0f;
  ps->startLifetime = 1.0f;
  ps->startSize = 0.4f;
  ps->sizeOverLifetime = {1.0f, 0.0f};
  ps->alphaOverLifetime = {1.0f, 0.0f};
  ps->gravityModifier = 1.0f;
  ps->transform()->SetPosition({1, 0, 0});
  // This tiny step emits the burst, and the next one ages it to half of its 1 s life. Curves from
  // 1 to 0 then give alpha 0.5 and size 0.4 * 0.5 = 0.2.
  ps->Simulate(0.001f);
  ps->Simulate(0.5f);
  ASSERT_EQ(ps->particleCount(), 50);
  std::vector<ParticleSprite> sprites;
  ps->AppendSprites(sprites);
  for (const Particle& p : ps->particles()) {
    // Takes out the speed gained by falling for 0.5 s, about 4.9 downwards, to get back the launch
    // direction. The extra half degree in the limit covers the 0.001 s step and rounding.
    const Vector3 launch = (p.velocity - Vector3(0, -9.81f * 0.5f, 0)).normalized();
    EXPECT_LE(Vector3::Angle(launch, Vector3::up()), 30.5f);  // inside the cone
  }
  for (const ParticleSprite& s : sprites) {
    EXPECT_NEAR(s.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(s.size, 0.2f, 0.01f);
  }
  EXPECT_TRUE(ps->bounds().Contains(ps->particles()[0].position));
  // Scaled time drives them: timeScale 0 freezes them.
  Time::timeScale = 0.0f;
  const Vector3 before = ps->particles()[0].position;
  // Unlike Simulate(), which is handed its step, a frame advances particles by scaled time, here
  // zero.
  Frame();
  EXPECT_EQ(ps->particles()[0].position, before);
}

TEST_F(RenderComponents, ScreenshotOnTheNullDeviceIsRefusedClearly) {
  Log::StartCapture();
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/tmp/render_test_null.png"));
  auto lines = Log::Captured();
  // Capture ends before the checks, because a failing ASSERT leaves the test at once and would
  // keep it running.
  Log::StopCapture();
  // Guards lines.back(), which is undefined on an empty vector.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("draws no pixels"), std::string::npos) << lines.back();
  // A refused screenshot must not stay queued for a later frame.
  EXPECT_EQ(ScreenCapture::pendingCount(), 0u);
}

}  // namespace
}  // namespace engine
