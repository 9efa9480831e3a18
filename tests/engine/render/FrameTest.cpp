/*
 * Checks what a FrameRenderer asks of its device, by having it draw hand-built RenderFrames into a
 * RenderDevice that logs calls instead of producing pixels. Each renderer test fills a frame,
 * calls Draw once, then compares the log and the renderer's stats with the expected batching,
 * order and culling. The frames hold plain pointers to meshes and materials, so those are locals
 * that outlive the draw. The last three tests need no device: they check the frustum, screen
 * projection and bounds arithmetic directly.
 */
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/UIDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes down what the passes asked for.
class RecordingDevice final : public RenderDevice {
 public:
  // One logged device call. The overrides below fill it with positional braces, so the order of
  // these fields matters. The mesh and material are borrowed pointers that tests compare by
  // address.
  struct Call {
    std::string kind;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<MeshInstance> instances;
    int count = 0;
  };
  // Kept in the order the calls arrive. Tests index into it, with begin at 0, clear at 1 and the
  // first draw at 2.
  std::vector<Call> calls;
  const char* name() const override { return "recording"; }
  bool drawsPixels() const override { return false; }
  void BeginFrame(int, int) override { calls.push_back({"begin", nullptr, nullptr, {}, 0}); }
  void Clear(const CameraState&) override { calls.push_back({"clear", nullptr, nullptr, {}, 0}); }
  // Deliberately not logged: an entry here would shift the positions that the tests index.
  void SetFrameConstants(const FrameConstants&) override {}
  void DrawMesh(const Mesh& mesh, const Material& material, const MeshInstance* instances, int count) override {
    // Copies the instances, so a test can still read them after Draw has returned, whatever
    // becomes of the caller's array.
    calls.push_back({"mesh", &mesh, &material, std::vector<MeshInstance>(instances, instances + count), count});
    ++drawCalls_;
  }
  // The count is in vertices, not sprites, and the vertices themselves are not kept.
  void DrawParticles(const Material& material, const ParticleVertex*, int count) override {
    calls.push_back({"particles", nullptr, &material, {}, count});
    ++drawCalls_;
  }
  void DrawUI(const UIDrawList& list, int, int) override {
    calls.push_back({"ui", nullptr, nullptr, {}, static_cast<int>(list.vertices().size())});
    ++drawCalls_;
  }
  bool ReadPixels(int, int, std::vector<uint8_t>&) override { return false; }
};

// The camera sits at z = -10 and looks along +z, so an item at z has a depth of z + 10. The aspect
// has to match width over height.
RenderFrame FrameLookingForward() {
  RenderFrame f;
  f.width = 540;
  f.height = 960;
  f.camera.position = Vector3(0, 0, -10);
  f.camera.aspect = 540.0f / 960.0f;
  return f;
}

// Three batches are expected: all the "Standard" boxes, the cylinder because its mesh differs, and
// the beveled box because its shader differs.
TEST(FrameRenderer, OpaqueItemsShareOneInstancedDrawPerMeshAndLook) {
  auto box = Primitives::Box();
  auto coin = Primitives::Cylinder();
  Material red(Shader::Standard(), Color::red()), blue(Shader::Standard(), Color::blue());
  Material blocky("Standard/Beveled", Color::red());
  RenderFrame f = FrameLookingForward();
  for (int i = 0; i < 1000; ++i) {
    const Matrix4x4 m =
        Matrix4x4::Translate(Vector3(static_cast<float>(i % 10) - 5, static_cast<float>(i / 100) - 5, i % 7));
    f.items.push_back({box.get(), i % 3 == 0 ? &blue : &red, m});
  }
  f.items.push_back({coin.get(), &red, Matrix4x4::identity()});
  f.items.push_back({box.get(), &blocky, Matrix4x4::identity()});
  f.cull = false;  // some are off screen; batching is what counts here
  RecordingDevice dev;
  FrameRenderer fr;
  fr.Draw(dev, f);
  int instances = 0, blues = 0;
  for (const auto& c : dev.calls) {
    if (c.kind != "mesh") continue;
    instances += c.count;
    // The comparison adds 0 or 1, so this counts the blue instances.
    for (const MeshInstance& in : c.instances) blues += in.color == Color::blue();
  }
  // Red and blue boxes differ only in colour: one draw, each box with its own.
  EXPECT_EQ(fr.stats().opaqueBatches, 3);
  EXPECT_EQ(fr.stats().drawCalls, 3);
  EXPECT_EQ(instances, 1002);
  // Multiples of 3 from 0 to 999 number 334; the other 666 boxes are red, and the two extra items
  // bring the total to 1002.
  EXPECT_EQ(blues, 334);
  EXPECT_EQ(dev.calls[0].kind, "begin");
  EXPECT_EQ(dev.calls[1].kind, "clear");
}

// Seven items make six batches, since plain and plainGreen differ only in colour. The others
// differ in texture, texture scale, shader, a float property or render queue.
TEST(FrameRenderer, MaterialsThatDrawDifferentlyKeepTheirOwnDraws) {
  auto box = Primitives::Box();
  auto texture = Texture::FromRGBA(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  Material plain, textured, tiled, rounder("Standard/Beveled"), roundest("Standard/Beveled"), later;
  textured.SetMainTexture(texture);
  tiled.SetMainTexture(texture);
  // Both materials hold the same texture, so the scale alone has to keep them apart.
  tiled.mainTextureScale = Vector2(2, 2);
  roundest.SetFloat("_Bevel", 0.2f);
  later.SetRenderQueue(RenderQueue::AlphaTest);
  later.SetColor(Color::green());
  Material plainGreen(Shader::Standard(), Color::green());
  RenderFrame f = FrameLookingForward();
  for (const Material* m : {&plain, &textured, &tiled, &rounder, &roundest, &later, &plainGreen}) {
    f.items.push_back({box.get(), m, Matrix4x4::identity()});
  }
  RecordingDevice dev;
  FrameRenderer fr;
  fr.Draw(dev, f);
  EXPECT_EQ(fr.stats().opaqueBatches, 6) << "only the plain pair may share";
  EXPECT_TRUE(plain.DrawsLike(plainGreen));
  EXPECT_FALSE(textured.DrawsLike(tiled));
  EXPECT_FALSE(rounder.DrawsLike(roundest));
  EXPECT_FALSE(plain.DrawsLike(later));
}

// The nearer pink box (depth 13) is submitted before the blue one (depth 16), so the expected
// order shows that sorting happens before the two are merged into one draw.
TEST(FrameRenderer, TransparentNeighboursThatDrawAlikeShareADrawInOrder) {
  auto box = Primitives::Box();
  Material pink("Transparent", Color(1, 0.5f, 0.5f, 0.5f)), blue("Transparent", Color(0, 0, 1, 0.25f));
  RenderFrame f = FrameLookingForward();
  f.items.push_back({box.get(), &pink, Matrix4x4::Translate(Vector3(0, 0, 3))});
  f.items.push_back({box.get(), &blue, Matrix4x4::Translate(Vector3(0, 0, 6))});
  RecordingDevice dev;
  FrameRenderer fr;
  fr.Draw(dev, f);
  EXPECT_EQ(fr.stats().transparentDraws, 1);
  // These assertions stop the test before the indexing below could run past the end.
  ASSERT_EQ(dev.calls.size(), 3u);
  ASSERT_EQ(dev.calls[2].instances.size(), 2u);
  EXPECT_EQ(dev.calls[2].instances[0].color, blue.color());  // the far one first
  EXPECT_EQ(dev.calls[2].instances[1].color, pink.color());
}

TEST(FrameRenderer, TransparentItemsGoBackToFrontAfterOpaqueOnes) {
  auto box = Primitives::Box();
  Material glass("Transparent", Color(1, 1, 1, 0.5f));
  Material rim("Toon/RimOutline");
  Material solid;
  RenderFrame f = FrameLookingForward();
  // Neither ascending nor descending, so submission order cannot pass for a sorted one. Even -2 is
  // in front of the camera.
  const float zs[] = {3, 12, -2, 7};
  for (float z : zs) f.items.push_back({box.get(), &glass, Matrix4x4::Translate(Vector3(0, 0, z))});
  f.items.push_back({box.get(), &rim, Matrix4x4::Translate(Vector3(1, 0, 20))});
  f.items.push_back({box.get(), &solid, Matrix4x4::identity()});
  RecordingDevice dev;
  FrameRenderer fr;
  fr.Draw(dev, f);
  std::vector<float> order;
  std::vector<const Material*> materials;
  for (const auto& c : dev.calls) {
    if (c.kind != "mesh") continue;
    materials.push_back(c.material);
    // Flattens the instances of successive draws into one list, so the check holds however the
    // transparent items are grouped.
    for (const MeshInstance& in : c.instances) order.push_back(in.world.GetPosition().z);
  }
  EXPECT_EQ(materials.front(), &solid);
  // The solid box at z = 0 was submitted last yet comes first. The rim material is sorted in with
  // the glass, and its z = 20 puts it ahead of 12.
  EXPECT_EQ(order, (std::vector<float>{0, 20, 12, 7, 3, -2}));
  EXPECT_TRUE(glass.isTransparent());
  EXPECT_FALSE(solid.isTransparent());
}

TEST(FrameRenderer, CullsWhatTheCameraCannotSeeAndDrawsUILast) {
  auto box = Primitives::Box();
  Material m;
  RenderFrame f = FrameLookingForward();
  f.items.push_back({box.get(), &m, Matrix4x4::Translate(Vector3(0, 0, 5))});     // ahead
  f.items.push_back({box.get(), &m, Matrix4x4::Translate(Vector3(0, 0, -20))});   // behind
  f.items.push_back({box.get(), &m, Matrix4x4::Translate(Vector3(100, 0, 5))});   // far right
  f.items.push_back({box.get(), &m, Matrix4x4::Translate(Vector3(0, 0, 2000))});  // past the far plane
  ParticleDraw pd;
  Material sparks("Particles/Additive");
  pd.material = &sparks;
  pd.sprites.push_back({Vector3(0, 0, 0), 1.0f, Color::white()});
  f.particles.push_back(pd);
  UIDrawList ui;
  ui.AddRect(Rect(0, 0, 10, 10), Color::white());
  f.ui = &ui;
  RecordingDevice dev;
  FrameRenderer fr;
  fr.Draw(dev, f);
  EXPECT_EQ(fr.stats().itemsDrawn, 1);
  EXPECT_EQ(fr.stats().itemsCulled, 3);
  // Begin, clear, one mesh draw for the surviving box, particles and UI.
  ASSERT_EQ(dev.calls.size(), 5u);
  EXPECT_EQ(dev.calls[2].kind, "mesh");
  EXPECT_EQ(dev.calls[3].kind, "particles");
  // Two triangles of three vertices each.
  EXPECT_EQ(dev.calls[3].count, 6);  // one camera-facing square
  EXPECT_EQ(dev.calls[4].kind, "ui");
}

TEST(Frustum, AnswersForBoxesAroundTheView) {
  CameraState cam;
  cam.position = Vector3(0, 2, -5);
  cam.rotation = Quaternion::Euler(10, 30, 0);
  cam.aspect = 0.5625f;
  // Built from the matrix as it is now, so position, rotation and aspect must be set first.
  const Frustum f(cam.viewProjection());
  const Vector3 fwd = cam.forward();
  struct Case {
    Vector3 centre;
    float size;
    bool visible;
  };
  // The second value is the full edge length. The box of 2.5 centred 1 behind the camera reaches
  // 1.25 each way and so encloses it, which must count as visible although its centre is behind.
  const Case cases[] = {
      {cam.position + fwd * 10, 1, true},
      {cam.position - fwd * 10, 1, false},
      {cam.position - fwd * 1, 2.5f, true},  // the camera inside it
      {cam.position + fwd * 1500, 1, false},
      {cam.position + fwd * 0.1f, 0.05f, false},  // before the near plane
      {cam.position + fwd * 10 + cam.rotation * Vector3(40, 0, 0), 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Intersects(Bounds(c.centre, Vector3::one() * c.size)), c.visible) << c.centre;
  }
}

TEST(CameraState, ScreenPointsRoundTripAndRaysLeaveThroughThem) {
  CameraState cam;
  cam.position = Vector3(1, 3, -4);
  cam.rotation = Quaternion::Euler(20, -15, 0);
  cam.aspect = 540.0f / 960.0f;
  const Vector3 world(2, 1, 6);
  const Vector3 s = cam.WorldToScreenPoint(world, 540, 960);
  EXPECT_GT(s.z, 0);
  EXPECT_TRUE(Approximately(cam.ScreenToWorldPoint(s, 540, 960), world, 1e-3f));
  const Ray ray = cam.ScreenPointToRay(Vector2(s.x, s.y), 540, 960);
  // Projects the point onto the ray. GetPoint(t) gives the point back only if the ray really
  // passes through it and its direction has unit length.
  const float t = Vector3::Dot(world - ray.origin, ray.direction);
  EXPECT_TRUE(Approximately(ray.GetPoint(t), world, 1e-3f));
  // The centre of the screen is straight ahead; y grows upwards.
  const Vector3 centre = cam.WorldToScreenPoint(cam.position + cam.forward() * 5, 540, 960);
  // Half of 540 and half of 960, while z carries the depth in world units, here the 5 stepped
  // forward.
  EXPECT_NEAR(centre.x, 270, 1e-2f);
  EXPECT_NEAR(centre.y, 480, 1e-2f);
  EXPECT_NEAR(centre.z, 5, 1e-4f);
  // The up vector is turned with the camera, so the step is upwards in the view even though the
  // camera is pitched.
  const Vector3 above =
      cam.WorldToScreenPoint(cam.position + cam.forward() * 5 + cam.rotation * Vector3::up(), 540, 960);
  EXPECT_GT(above.y, 480);
}

// The box is stretched to twice its width and turned 45 degrees about y, so its corners no longer
// line up with the axes and the result has to grow around them.
TEST(TransformBounds, CoversTheTurnedAndScaledBox) {
  const Bounds local(Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
  const Matrix4x4 m = Matrix4x4::TRS(Vector3(3, 0, 0), Quaternion::Euler(0, 45, 0), Vector3(2, 1, 1));
  const Bounds b = TransformBounds(local, m);
  for (float x : {-0.5f, 0.5f})
    for (float y : {0.0f, 1.0f})
      for (float z : {-0.5f, 0.5f}) {
        // Visits the eight corners of the local box, whose y runs from 0 to 1 because its centre
        // is at 0.5.
        Vector3 p = m.MultiplyPoint3x4(Vector3(x, y, z));
        // Corners can lie exactly on the faces of the result, so each is pulled towards the centre
        // by a ten-thousandth of the way to keep rounding from failing the check.
        EXPECT_TRUE(b.Contains(p + (b.center - p) * 1e-4f)) << p;
      }
  EXPECT_NEAR(b.center.x, 3, 1e-5f);
  // Neither the turn about y nor the y scale of 1 changes the height.
  EXPECT_NEAR(b.size().y, 1, 1e-5f);
}

}  // namespace
}  // namespace engine
