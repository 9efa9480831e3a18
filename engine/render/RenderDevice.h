#pragma once
// The backend seam. FrameRenderer sorts and batches; a device only executes.
// The OpenGL device needs a GL 3.3 core (or GLES 3.0) context made current by
// the platform shell; the null device draws nothing, for headless runs.
//
// Shell set-up:   RenderDevice::UseOpenGL(shell.usingGles());   after the context exists
//                 RenderDevice::UseNull();                       before closing the context
//                 RenderDevice::UseNull(NullScene::VisibilityOnly);   headless
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Material;
class UIDrawList;

struct FrameConstants {
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 cameraPosition;
  LightState light;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual const char* name() const = 0;
  // False for the null device: no pixels to read or capture.
  virtual bool drawsPixels() const = 0;
  // False: the render system builds no draw lists for the scene and only
  // notes what each camera saw, so renderers answer isVisible when asked.
  virtual bool drawsScene() const { return true; }

  // Viewport and default state for a frame of width x height pixels.
  virtual void BeginFrame(int width, int height) = 0;
  // Clears as the camera asks (colour, gradient, depth only or nothing).
  virtual void Clear(const CameraState& camera) = 0;
  // After the opaque pass: what Clear left to paint behind it (a gradient
  // camera's sky goes where nothing opaque was drawn).
  virtual void DrawBackdrop(const CameraState& /*camera*/) {}
  virtual void SetFrameConstants(const FrameConstants& constants) = 0;
  // One draw of `count` instances of the mesh. The material gives everything
  // but the colour, which each instance brings.
  virtual void DrawMesh(const Mesh& mesh, const Material& material, const MeshInstance* instances, int count) = 0;
  // Triangles, three vertices each.
  virtual void DrawParticles(const Material& material, const ParticleVertex* vertices, int count) = 0;
  virtual void DrawUI(const UIDrawList& list, int width, int height) = 0;
  // The frame drawn so far, RGBA, bottom row first. False when there are no pixels.
  virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;

  int drawCalls() const { return drawCalls_; }
  void ResetDrawCalls() { drawCalls_ = 0; }

  // The device everything draws through; the null device until one is set.
  static RenderDevice& Current();
  static void SetCurrent(std::unique_ptr<RenderDevice> device);
  // What a null device does with the scene: batch and count it as a GPU
  // device would (tests of the passes), or only keep what the cameras see
  // (headless play, where the lists would cost most of the frame).
  enum class NullScene { Batched, VisibilityOnly };
  static std::unique_ptr<RenderDevice> CreateNull(NullScene scene = NullScene::Batched);
  // Null (with one logged error) when the context is missing or too old, or
  // the shaders do not build.
  static std::unique_ptr<RenderDevice> CreateOpenGL(bool gles);
  // Creates the GL device and makes it current; on failure the null device
  // stays and this returns false.
  static bool UseOpenGL(bool gles);
  static void UseNull(NullScene scene = NullScene::Batched);

 protected:
  int drawCalls_ = 0;
};

}  // namespace engine
