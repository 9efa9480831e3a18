// Frame cost of the render room: 1,000 lit boxes and 100 UI quads at 540 x 960.
// Run under a display (xvfb-run -a ./bench_render); without one only the
// null-device benchmark runs.
#include "engine/render/FrameRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/UIDrawList.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

struct Scene {
  std::shared_ptr<Mesh> box = Primitives::Box();
  Material lit{Shader::Standard(), Color(0.9f, 0.5f, 0.2f)};
  RenderFrame frame;
  UIDrawList ui;

  Scene() {
    frame.width = kWidth;
    frame.height = kHeight;
    frame.camera.position = Vector3(0, 6, -22);
    frame.camera.rotation = Quaternion::Euler(12, 0, 0);
    frame.camera.aspect = static_cast<float>(kWidth) / kHeight;
    for (int i = 0; i < 1000; ++i) {
      // The boxes form a 10 x 10 x 10 block with the digits of i as coordinates. For i = 237, x =
      // 7 - 4.5 = 2.5, y = 3 * 1.2 - 2 = 1.6 and z = 2 * 1.5 = 3.
      const Vector3 p(static_cast<float>(i % 10) - 4.5f, static_cast<float>((i / 10) % 10) * 1.2f - 2.0f,
                      static_cast<float>(i / 100) * 1.5f);
      frame.items.push_back(
          {box.get(), &lit, Matrix4x4::TRS(p, Quaternion::Euler(0, i * 7.0f, 0), Vector3::one() * 0.6f)});
    }
    for (int i = 0; i < 100; ++i) {
      // Ten columns 54 apart span the 540 width; the last quad, i = 99, starts at (486, 180).
      ui.AddRect(Rect(static_cast<float>(i % 10) * 54.0f, static_cast<float>(i / 10) * 20.0f, 50, 16),
                 Color(1, 1, 1, 0.5f));
    }
    frame.ui = &ui;
  }
};

void BM_Frame_NullDevice(benchmark::State& state) {
  Scene scene;
  auto device = RenderDevice::CreateNull();
  FrameRenderer renderer;
  for (auto _ : state) {
    renderer.Draw(*device, scene.frame);
    benchmark::DoNotOptimize(renderer.stats().drawCalls);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame_NullDevice)->Unit(benchmark::kMicrosecond);

void BM_Frame_OpenGL(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  // SDL reads these attributes when it makes the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench_render", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError("no GL 3.3 context");
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return;
  }
  {
    // This scope ends the scene, the renderer and the device before the context is deleted,
    // because freeing GL objects needs a current context.
    Scene scene;
    auto device = RenderDevice::CreateOpenGL(false);
    if (!device) {
      state.SkipWithError("no OpenGL device");
    } else {
      FrameRenderer renderer;
      renderer.Draw(*device, scene.frame);  // uploads, shader warm-up
      glFinish();
      for (auto _ : state) {
        renderer.Draw(*device, scene.frame);
        glFinish();  // count the GPU's (llvmpipe's) work, not just the submission
      }
      state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      state.counters["draws"] = renderer.stats().drawCalls;
      device.reset();
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
// Wall time is used because a wait in glFinish need not show up as CPU time of this thread, which
// would make the frame look cheaper and the fps higher.
BENCHMARK(BM_Frame_OpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
