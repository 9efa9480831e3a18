// Draws real frames through OpenGL (Mesa under Xvfb) and reads the pixels back.
#include "GLContext.h"
#include "tests/support/EngineTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

constexpr int kSize = 256;

struct Pixel {
  int r, g, b;
  int brightness() const { return r + g + b; }
};

class GLRender : public EngineTest {
 protected:
  static void SetUpTestSuite() {
    gl_ = new TestGLContext(kSize, kSize);
    if (gl_->ok()) ok_ = RenderDevice::UseOpenGL(false);
  }
  static void TearDownTestSuite() {
    // The device goes; the context stays until exit, so Mesa stays loaded
    // and LeakSanitizer can name the driver's one-time allocations.
    RenderDevice::UseNull();
  }
  void SetUp() override {
    ASSERT_TRUE(gl_->ok()) << gl_->error << " (run under xvfb-run)";
    ASSERT_TRUE(ok_) << "no OpenGL 3.3 device";
    FreshScene("gl");
    Screen::width = kSize;
    Screen::height = kSize;
  }

  Pixel At(int x, int y) {
    if (pixels_.empty()) {
      EXPECT_TRUE(RenderDevice::Current().ReadPixels(kSize, kSize, pixels_));
    }
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * kSize + x) * 4];
    return {p[0], p[1], p[2]};
  }
  Pixel At(const Vector3& screen) { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  void Frame() {
    pixels_.clear();
    Engine::Instance().RunFrame(1.0f / 60.0f);
  }

  static inline TestGLContext* gl_ = nullptr;
  static inline bool ok_ = false;
  std::vector<uint8_t> pixels_;
};

// Camera above and in front, light from above: the top is lit, the front barely.
struct Scene {
  Camera* camera;
  MeshRenderer* box;
  ParticleSystem* sparks;
};

Scene BuildScene() {
  Scene s;
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 3, -6});
  camGo->transform()->LookAt(Vector3::zero());
  s.camera = camGo->AddComponent<Camera>();
  s.camera->backgroundColor = Color(0.1f, 0.2f, 0.3f);

  auto* sun = GameObject::Create("Sun");
  sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0, -1, 0.3f)));
  auto* light = sun->AddComponent<Light>();
  light->ambientColor = Color(0.2f, 0.2f, 0.2f);

  auto* boxGo = GameObject::Create("Box");
  s.box = boxGo->AddComponent<MeshRenderer>(Primitives::Box(Vector3(2, 2, 2)),
                                            Material::Create("Standard", Color(0.8f, 0.8f, 0.8f)));

  auto* fx = GameObject::Create("Sparks");
  fx->transform()->SetPosition({-2.2f, 1.5f, 0});
  auto* r = fx->AddComponent<ParticleSystemRenderer>();
  r->SetSharedMaterial(Material::Create("Particles/Additive", Color(0.3f, 0.25f, 0.02f)));
  s.sparks = fx->AddComponent<ParticleSystem>();
  s.sparks->looping = false;
  s.sparks->rateOverTime = 0;
  s.sparks->bursts = {{0.0f, 3}};
  s.sparks->startSpeed = 0;
  s.sparks->startSize = 0.8f;
  s.sparks->startLifetime = 10;
  return s;
}

TEST_F(GLRender, DrawsALitBoxParticlesUIAndText) {
  Scene s = BuildScene();
  auto& ui = RenderSystem::ui();
  ui.Clear();
  ui.AddRect(Rect(200, 200, 40, 40), Color(1, 0, 0));
  UIText text;
  text.text = "Hi 42";
  text.rect = Rect(10, 10, 140, 44);
  text.style.fontSize = 36;
  text.style.alignment = TextAnchor::MiddleLeft;
  ASSERT_GT(ui.AddText(text).x, 0.0f);
  Frame();

  const Pixel background = At(2, kSize - 3);
  EXPECT_NEAR(background.r, 26, 2);
  EXPECT_NEAR(background.g, 51, 2);
  EXPECT_NEAR(background.b, 77, 2);

  // Lit top against the front that faces away from the light.
  const Pixel top = At(s.camera->WorldToScreenPoint({0, 1, 0.3f}));
  const Pixel front = At(s.camera->WorldToScreenPoint({0, -0.2f, -1}));
  EXPECT_GT(top.brightness(), front.brightness() + 150) << top.r << " vs " << front.r;
  EXPECT_GT(front.brightness(), background.brightness() - 40);  // ambient, not background
  EXPECT_NEAR(top.r, top.b, 3);                                 // white light on grey stays grey

  // Additive yellow sparks over the background.
  const Pixel spark = At(s.camera->WorldToScreenPoint({-2.2f, 1.5f, 0}));
  EXPECT_GT(spark.r, background.r + 60);
  EXPECT_GT(spark.r, spark.b);
  EXPECT_TRUE(s.sparks->GetComponent<ParticleSystemRenderer>()->isVisible());

  // The UI image, on top of whatever is under it.
  const Pixel image = At(220, 220);
  EXPECT_EQ(image.r, 255);
  EXPECT_LE(image.g, 1);
  EXPECT_LE(image.b, 1);
  EXPECT_EQ(At(198, 220).r, background.r);  // just outside it

  // Text: plenty of bright pixels inside its rect, none to the right of it.
  int lit = 0;
  for (int y = 10; y < 54; ++y)
    for (int x = 10; x < 150; ++x) lit += At(x, y).brightness() > 600;
  EXPECT_GT(lit, 150);
  int stray = 0;
  for (int y = 10; y < 54; ++y)
    for (int x = 160; x < 250; ++x) stray += At(x, y).brightness() != background.brightness();
  EXPECT_EQ(stray, 0);
}

TEST_F(GLRender, GradientGreyscaleClipAndRadialFill) {
  Scene s = BuildScene();
  s.camera->clearFlags = CameraClearFlags::Gradient;
  s.camera->gradientTop = Color(0, 0, 1);
  s.camera->gradientBottom = Color(0, 1, 0);
  auto& ui = RenderSystem::ui();
  ui.Clear();
  UIQuad gray;
  gray.rect = Rect(10, 100, 30, 30);
  gray.color = Color(1, 0, 0);
  gray.material = Material::Create("UIEffect/ImageGray");
  ui.AddQuad(gray);
  UIQuad clipped;
  clipped.rect = Rect(60, 100, 60, 30);
  clipped.color = Color::white();
  clipped.clipped = true;
  clipped.clipRect = Rect(60, 100, 30, 30);
  ui.AddQuad(clipped);
  UIQuad ring;
  ring.rect = Rect(150, 100, 40, 40);
  ring.color = Color::white();
  ring.fillMethod = FillMethod::Radial360;
  ring.fillOrigin = FillOrigin::RadialTop;
  ring.fillAmount = 0.5f;  // clockwise from the top: the right half
  ui.AddQuad(ring);
  Frame();
  EXPECT_GT(At(2, kSize - 2).b, 240);  // top of the gradient
  EXPECT_GT(At(2, 1).g, 240);          // bottom
  const Pixel g = At(25, 115);
  EXPECT_NEAR(g.r, 76, 2);  // red seen in grey: 0.299
  EXPECT_EQ(g.r, g.g);
  EXPECT_EQ(At(75, 115).brightness(), 765);
  EXPECT_LT(At(105, 115).brightness(), 765);  // clipped away
  EXPECT_EQ(At(180, 120).brightness(), 765);
  EXPECT_LT(At(160, 120).brightness(), 765);
}

// A beveled box is a plain box whose edges light as if rounded: the middle
// of a face as "Standard" lights it, while on both sides of an edge the light
// runs together (the normal leans to the two faces' mean), where "Standard"
// shows two flat faces meeting at a hard step.
TEST_F(GLRender, BeveledBoxLightsItsEdgesAsRounded) {
  Scene s = BuildScene();
  const Vector3 topMiddle(0, 1, 0.3f), topAtEdge(0, 1, -0.985f), frontMiddle(0, -0.2f, -1), frontAtEdge(0, 0.985f, -1);
  struct Seen {
    Pixel top, topEdge, front, frontEdge;
  };
  auto look = [&](const char* shader) {
    auto m = Material::Create(shader, Color(0.8f, 0.8f, 0.8f));
    m->SetFloat("_Bevel", 0.4f);
    s.box->SetSharedMaterial(m);
    Frame();
    return Seen{At(s.camera->WorldToScreenPoint(topMiddle)), At(s.camera->WorldToScreenPoint(topAtEdge)),
                At(s.camera->WorldToScreenPoint(frontMiddle)), At(s.camera->WorldToScreenPoint(frontAtEdge))};
  };
  const Seen flat = look("Standard");
  const Seen beveled = look("Standard/Beveled");
  ASSERT_GT(std::abs(flat.top.brightness() - flat.front.brightness()), 120);  // the two faces light apart
  EXPECT_NEAR(flat.topEdge.brightness(), flat.top.brightness(), 6);
  EXPECT_NEAR(flat.frontEdge.brightness(), flat.front.brightness(), 6);
  EXPECT_NEAR(beveled.top.brightness(), flat.top.brightness(), 6);
  EXPECT_NEAR(beveled.front.brightness(), flat.front.brightness(), 6);
  EXPECT_NEAR(beveled.topEdge.brightness(), beveled.frontEdge.brightness(), 30);
  EXPECT_GT(std::abs(beveled.topEdge.brightness() - beveled.top.brightness()), 20);
}

// Boxes whose materials differ only in colour go as one instanced draw, and
// each still shows its own colour.
TEST_F(GLRender, OneDrawOfBoxesInTheirOwnColours) {
  Scene s = BuildScene();
  s.box->transform()->SetPosition({-1.6f, 0, 0});
  auto* other = GameObject::Create("Other")->AddComponent<MeshRenderer>(s.box->sharedMesh(), nullptr);
  other->transform()->SetPosition({1.6f, 0, 0});
  const Vector3 leftTop(-1.6f, 1, 0), rightTop(1.6f, 1, 0);
  for (const char* shader : {"Standard", "Standard/Beveled"}) {
    s.box->SetSharedMaterial(Material::Create(shader, Color(1, 0, 0)));
    other->SetSharedMaterial(Material::Create(shader, Color(0, 0, 1)));
    Frame();
    EXPECT_EQ(RenderSystem::lastStats().opaqueBatches, 1) << shader;
    const Pixel left = At(s.camera->WorldToScreenPoint(leftTop)), right = At(s.camera->WorldToScreenPoint(rightTop));
    EXPECT_GT(left.r, 100) << shader;
    EXPECT_LT(left.b, 10) << shader;
    EXPECT_GT(right.b, 100) << shader;
    EXPECT_LT(right.r, 10) << shader;
  }
}

// A material without a texture is drawn as with the white texture, and a
// gradient sky is painted behind what is opaque, not over it.
TEST_F(GLRender, PlainMaterialsAndTheSkyBehindThem) {
  Scene s = BuildScene();
  const Vector3 top(0, 1, 0.3f), front(0, -0.2f, -1);
  auto box = [&] {
    return std::make_pair(At(s.camera->WorldToScreenPoint(top)), At(s.camera->WorldToScreenPoint(front)));
  };
  Frame();
  const auto plain = box();
  auto textured = Material::Create("Standard", Color(0.8f, 0.8f, 0.8f));
  textured->SetMainTexture(Texture::White());
  s.box->SetSharedMaterial(textured);
  Frame();
  const auto white = box();
  EXPECT_EQ(plain.first.brightness(), white.first.brightness());
  EXPECT_EQ(plain.second.brightness(), white.second.brightness());

  s.camera->clearFlags = CameraClearFlags::Gradient;
  s.camera->gradientTop = Color(0, 0, 1);
  s.camera->gradientBottom = Color(0, 1, 0);
  Frame();
  const auto underSky = box();
  EXPECT_EQ(underSky.first.brightness(), white.first.brightness());
  EXPECT_EQ(underSky.second.brightness(), white.second.brightness());
  EXPECT_GT(At(2, kSize - 2).b, 240);
  EXPECT_GT(At(2, 1).g, 240);
}

TEST_F(GLRender, ScreenshotIsAPngOfTheDrawnFrame) {
  BuildScene();
  RenderSystem::ui().Clear();
  RenderSystem::ui().AddRect(Rect(0, 0, 16, 16), Color(0, 1, 0));  // bottom-left corner
  // A folder of this run's own: the capture writes into folders that exist.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("mr_render_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "shot.png").string();
  std::filesystem::remove(path);
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
  EXPECT_FALSE(std::filesystem::exists(path));  // written after the frame is drawn
  Frame();
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(ScreenCapture::pendingCount(), 0u);

  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::memcmp(head, signature, 8), 0);
  EXPECT_EQ(std::memcmp(head + 12, "IHDR", 4), 0);
  const int w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
  const int h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
  EXPECT_EQ(w, kSize);
  EXPECT_EQ(h, kSize);

  // Files start at the top row: the green corner is at the bottom of the image.
  int iw = 0, ih = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &iw, &ih, &n, 4);
  ASSERT_NE(img, nullptr);
  const unsigned char* bottomLeft = img + (static_cast<size_t>(ih - 4) * iw + 4) * 4;
  const unsigned char* topLeft = img + (static_cast<size_t>(4) * iw + 4) * 4;
  EXPECT_EQ(bottomLeft[1], 255);
  EXPECT_EQ(bottomLeft[0], 0);
  EXPECT_NE(topLeft[1], 255);
  stbi_image_free(img);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The same shaders must build for phones: an OpenGL ES 3.0 context, where Mesa offers one.
TEST_F(GLRender, ShadersBuildAndDrawOnOpenGLES3) {
  SDL_GLContext desktop = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_GLContext es = SDL_GL_CreateContext(window);
  if (!es) {
    SDL_DestroyWindow(window);
    SDL_GL_MakeCurrent(gl_->window, desktop);
    GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << SDL_GetError();
  }
  {
    auto device = RenderDevice::CreateOpenGL(true);
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device->name(), "OpenGL ES 3.0");
    auto box = Primitives::Box();
    Material red(Shader::Standard(), Color(1, 0, 0));
    RenderFrame f;
    f.width = f.height = 64;
    f.camera.position = Vector3(0, 0, -3);
    f.camera.backgroundColor = Color::black();
    f.light.direction = Vector3(0, 0, 1);  // straight at the face we see
    f.items.push_back({box.get(), &red, Matrix4x4::identity()});
    FrameRenderer fr;
    fr.Draw(*device, f);
    std::vector<uint8_t> px;
    ASSERT_TRUE(device->ReadPixels(64, 64, px));
    const uint8_t* centre = &px[(32 * 64 + 32) * 4];
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 30);
    EXPECT_EQ(px[0], 0);  // corner: background
  }
  SDL_GL_DeleteContext(es);
  SDL_DestroyWindow(window);
  SDL_GL_MakeCurrent(gl_->window, desktop);
}

}  // namespace
}  // namespace engine
