// The OpenGL 3.3 core / OpenGL ES 3.0 device. It only executes: sorting and
// batching happened in FrameRenderer. Meshes and textures keep their GL
// objects in their `gpu` slot and rebuild them when their version changes.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/GLShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2 through Emscripten
#include <emscripten/html5.h>
#else
#include <epoxy/gl.h>
#endif

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

namespace {

// GL objects may outlive the device (a mesh cached in a static); once the
// context is gone their deletion must not touch GL.
struct ContextToken {
  // Cleared by ~GLDevice. Meshes and textures share ownership of the token, so they can still read
  // it after the device is gone. Comparing token pointers also tells which device made an object.
  bool alive = true;
};

// The token must be set right after construction, because the destructor reads it without a null
// test.
struct GLMesh final : GpuResource {
  std::shared_ptr<ContextToken> token;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  ~GLMesh() override {
    if (!token->alive) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

struct GLTexture final : GpuResource {
  std::shared_ptr<ContextToken> token;
  // Kept when the pixels change: Bind refills the same GL texture instead of making a new one.
  GLuint id = 0;
  ~GLTexture() override {
    if (token->alive) glDeleteTextures(1, &id);
  }
};

struct ProgramInfo {
  GLuint id = 0;
  // A location of -1 means the program lacks that uniform. GL ignores writes to -1, so shared
  // setters can send their full set to programs that use only part of it.
  GLint viewProjection = -1, texST = -1, color = -1, mainTex = -1, lightDir = -1, lightColor = -1, ambient = -1,
        cameraPos = -1, rim = -1, screen = -1, top = -1, bottom = -1, boxHalf = -1, bevel = -1;
};

// Returns 0 on failure, with the shader deleted and the compiler's log in error. A log longer than
// the buffer is cut short.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Needs a current GL context, and Init must succeed before anything is drawn. A frame then runs
// BeginFrame, Clear, SetFrameConstants and the draws. Each draw sets the depth, cull and blend
// state it depends on, so none relies on what the one before it left behind.
class GLDevice final : public RenderDevice {
 public:
  explicit GLDevice(bool gles) : gles_(gles), token_(std::make_shared<ContextToken>()) {}
  ~GLDevice() override;

  bool Init(std::string& error);

  const char* name() const override { return gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }
  bool drawsPixels() const override { return true; }
  void BeginFrame(int width, int height) override;
  void Clear(const CameraState& camera) override;
  void DrawBackdrop(const CameraState& camera) override;
  // Only stored here; each mesh or particle draw sends the values to its own program, since
  // uniforms belong to a program.
  void SetFrameConstants(const FrameConstants& constants) override { constants_ = constants; }
  void DrawMesh(const Mesh& mesh, const Material& material, const MeshInstance* instances, int count) override;
  void DrawParticles(const Material& material, const ParticleVertex* vertices, int count) override;
  void DrawUI(const UIDrawList& list, int width, int height) override;
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override;

 private:
  // The result is owned by mesh.gpu and lasts until that slot is replaced.
  GLMesh& Upload(const Mesh& mesh);
  GLuint Bind(const Texture* texture, GLenum unit = GL_TEXTURE0);
  const ProgramInfo& Use(gl::Program p);
  void SetBlend(BlendMode mode);
  void SetMaterialUniforms(const ProgramInfo& p, const Material& m);
  void SetLightUniforms(const ProgramInfo& p);

  // Starts as the caller's request; Init overwrites it with what the context really is.
  bool gles_;
  std::shared_ptr<ContextToken> token_;
  std::array<ProgramInfo, static_cast<size_t>(gl::Program::Count)> programs_{};
  GLuint instanceBuffer_ = 0;
  // The core profile refuses to draw without a bound vertex array, even when no attributes are
  // read.
  GLuint emptyVao_ = 0;
  GLuint streamVao_ = 0, streamBuffer_ = 0;  // particles and UI
  // The program last bound by Use, to skip repeated binds; 0 forces the next Use to bind.
  GLuint currentProgram_ = 0;
  FrameConstants constants_;
  std::shared_ptr<Texture> particleDot_;
  int width_ = 1, height_ = 1;
  // Where the drawn area sits in the window (a letterboxed window has bars beside it).
  int left_ = 0, bottom_ = 0;
  bool initialised_ = false;  // a context was there, so GL may be called
};

GLDevice::~GLDevice() {
  // Without a context no GL function may be called, so only the token is cleared.
  if (!initialised_) {
    token_->alive = false;
    return;
  }
  // The default particle texture is ours; free it while GL is still here.
  if (particleDot_) particleDot_->gpu.reset();
  // Must follow the reset above, or the dot's destructor would skip its delete. From here on,
  // meshes and textures that outlive the device leave GL alone.
  token_->alive = false;
  for (ProgramInfo& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
  }
  // GL ignores the name 0 in these calls, so this also works when Init failed before making the
  // buffers.
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &streamBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &streamVao_);
}

bool GLDevice::Init(std::string& error) {
#ifdef __EMSCRIPTEN__
  // Emscripten only makes WebGL 2 contexts for us, which are OpenGL ES 3.0.
  const int version = emscripten_webgl_get_current_context() ? 30 : 0;
  const bool es = true;
#else
  // Major version times ten plus minor, so 3.3 reads as 33; 0 means there is no context.
  const int version = epoxy_gl_version();
  const bool es = !epoxy_is_desktop_gl();
#endif
  if (version == 0) {
    error = "no current GL context";
    return false;
  }
  // Set before the checks that follow, so that the destructor frees whatever was made if a later
  // step fails.
  initialised_ = true;
  if ((es && version < 30) || (!es && version < 33)) {
    error = "GL version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
            " is older than 3.3 (desktop) / 3.0 (ES)";
    return false;
  }
  gles_ = es;
  // All programs are built up front, so a shader that fails shows at start-up and not at its first
  // draw.
  for (int i = 0; i < static_cast<int>(gl::Program::Count); ++i) {
    const auto kind = static_cast<gl::Program>(i);
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, gl::VertexSource(kind, gles_), why);
    // Skipped when the vertex shader failed, which leaves that shader's log in why.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, gl::FragmentSource(kind, gles_), why) : 0;
    if (!vs || !fs) {
      // A fragment shader that failed was already deleted by Compile, so only the vertex shader
      // can be left over.
      if (vs) glDeleteShader(vs);
      error = std::string("shader ") + gl::ProgramName(kind) + " does not compile: " + why;
      return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Deletion is deferred while a shader is attached, so the program keeps both and they go when
    // it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(prog, sizeof log, nullptr, log);
      // Not stored in programs_ yet, so the destructor would not find it. Programs linked earlier
      // are stored and get freed there.
      glDeleteProgram(prog);
      error = std::string("shader ") + gl::ProgramName(kind) + " does not link: " + log;
      return false;
    }
    ProgramInfo& p = programs_[i];
    p.id = prog;
    p.viewProjection = glGetUniformLocation(prog, "uViewProjection");
    p.texST = glGetUniformLocation(prog, "uTexST");
    p.color = glGetUniformLocation(prog, "uColor");
    p.mainTex = glGetUniformLocation(prog, "uMainTex");
    p.lightDir = glGetUniformLocation(prog, "uLightDir");
    p.lightColor = glGetUniformLocation(prog, "uLightColor");
    p.ambient = glGetUniformLocation(prog, "uAmbient");
    p.cameraPos = glGetUniformLocation(prog, "uCameraPos");
    p.rim = glGetUniformLocation(prog, "uRim");
    p.screen = glGetUniformLocation(prog, "uScreen");
    p.top = glGetUniformLocation(prog, "uTop");
    p.bottom = glGetUniformLocation(prog, "uBottom");
    p.boxHalf = glGetUniformLocation(prog, "uBoxHalf");
    p.bevel = glGetUniformLocation(prog, "uBevel");
    // The sampler's unit is part of the program's state, so setting it once is enough. Unit 0
    // matches the default of Bind.
    glUseProgram(prog);
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
  }
  glUseProgram(0);
  // These names have to exist before the first Upload, which records the instance buffer in each
  // mesh's vertex array.
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &streamBuffer_);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &streamVao_);

  // A soft round dot for particles whose material has no texture.
  const int n = 32;
  std::vector<uint8_t> dot(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Pixel centres mapped to -1..1: x = 0 gives 0.5 / 32 * 2 - 1, about -0.97.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      // 1 at the centre, falling to 0 at the rim and staying 0 in the corners.
      float a = Mathf::Clamp01(1.0f - Mathf::Sqrt(dx * dx + dy * dy));
      uint8_t* p = &dot[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // The factor of 1.6 makes a solid core: alpha is full where a is at least 0.625, which is
      // within 0.375 of the centre, and fades out from there.
      p[3] = static_cast<uint8_t>(Mathf::Clamp01(a * 1.6f) * 255.0f);
    }
  }
  particleDot_ = Texture::FromRGBA(n, n, dot.data());
  // GL hands out one recorded error per call, so loop until none is left. ReadPixels would
  // otherwise report errors from the set-up as its own.
  while (glGetError() != GL_NO_ERROR) {}
  return true;
}

void GLDevice::BeginFrame(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  left_ = std::max(Screen::left, 0);
  bottom_ = std::max(Screen::bottom, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Clears obey the scissor and the write masks. Particles and UI leave depth writes off, and
  // without this reset the depth buffer would keep the last frame's values.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The bars beside a letterboxed picture; the cameras clear the picture itself.
  if (left_ > 0 || bottom_ > 0 || width_ < Screen::windowWidth || height_ < Screen::windowHeight) {
    glClearColor(0.10f, 0.11f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glViewport(left_, bottom_, width_, height_);
  // Meshes wind clockwise seen from the front (left-handed space).
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // Less-or-equal, so that a backdrop at the far plane still passes against a freshly cleared
  // depth buffer.
  glDepthFunc(GL_LEQUAL);
  // Other code may have bound a program since the last frame, so the remembered one is not relied
  // on.
  currentProgram_ = 0;
}

void GLDevice::Clear(const CameraState& camera) {
  // A clear ignores the viewport: the scissor keeps it off the bars.
  glEnable(GL_SCISSOR_TEST);
  glScissor(left_, bottom_, width_, height_);
  // An earlier camera's transparent or particle pass may have turned depth writes off, and then
  // depth would not be cleared.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
      break;
    }
    // The gradient is painted by DrawBackdrop, after the opaque pass.
    case CameraClearFlags::Gradient:
    // Depth and stencil share one buffer: clearing both is one fill, while
    // depth alone must keep the stencil bits of every pixel.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
    // Keeps colour and depth, so this camera's scene is depth-tested against what is already
    // there.
    case CameraClearFlags::Nothing: break;
  }
  glDisable(GL_SCISSOR_TEST);
}

// At the far plane and under everything opaque already drawn: the depth test
// keeps the gradient to the pixels nothing covered, and only those are shaded.
void GLDevice::DrawBackdrop(const CameraState& camera) {
  // FrameRenderer calls this for each scene, whatever its clear mode; the other modes have nothing
  // to paint.
  if (camera.clearFlags != CameraClearFlags::Gradient) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The depth buffer stays as the opaque pass left it, so transparent items and particles are
  // tested against solid geometry alone.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  const ProgramInfo& p = Use(gl::Program::Gradient);
  const Color &t = camera.gradientTop, &b = camera.gradientBottom;
  glUniform4f(p.top, t.r, t.g, t.b, t.a);
  glUniform4f(p.bottom, b.r, b.g, b.b, b.a);
  glBindVertexArray(emptyVao_);
  // No vertex buffer is attached, so the vertex shader has to produce the three corners by itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++drawCalls_;
}

// Has to come before any glUniform call of a draw, since those act on the program in use.
const ProgramInfo& GLDevice::Use(gl::Program p) {
  const ProgramInfo& info = programs_[static_cast<size_t>(p)];
  if (currentProgram_ != info.id) {
    glUseProgram(info.id);
    currentProgram_ = info.id;
  }
  return info;
}

void GLDevice::SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
      // 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds colour weighted by source alpha and leaves the target's alpha as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

GLMesh& GLDevice::Upload(const Mesh& mesh) {
  auto* existing = dynamic_cast<GLMesh*>(mesh.gpu.get());
  // Reused only if the version matches and this device made it, as names from another device mean
  // nothing in this context.
  if (existing && existing->version == mesh.version() && existing->token == token_) return *existing;
  auto gm = std::make_unique<GLMesh>();
  gm->token = token_;
  gm->version = mesh.version();
  const size_t n = mesh.positions.size();
  std::vector<float> data;
  // Twelve floats a vertex: position 3, normal 3, uv 2, colour 4. The stride is 48 bytes, with uv
  // at byte 24 and colour at byte 32.
  data.reserve(n * 12);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh.positions[i];
    // Attribute arrays may be shorter than positions. Missing entries become an up normal, a zero
    // uv and white, which keeps the layout the same for all meshes.
    const Vector3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2::zero();
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glGenVertexArrays(1, &gm->vao);
  glGenBuffers(1, &gm->vbo);
  glGenBuffers(1, &gm->ibo);
  glBindVertexArray(gm->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(gl::kNormal);
  glVertexAttribPointer(gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(gl::kUV);
  glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  // The instance buffer is shared and refilled per draw; its name never
  // changes, so the binding captured here stays valid.
  static_assert(sizeof(MeshInstance) == 20 * sizeof(float));
  // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must be
  // bound before the attributes that read from it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A matrix attribute takes four locations of four floats each, so part c starts c * 16 bytes
  // into world.
  for (int c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(gl::kWorld0 + c);
    glVertexAttribPointer(gl::kWorld0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, world) + c * 4 * sizeof(float)));
    // Steps once per instance instead of once per vertex.
    glVertexAttribDivisor(gl::kWorld0 + c, 1);
  }
  glEnableVertexAttribArray(gl::kTint);
  glVertexAttribPointer(gl::kTint, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<void*>(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(gl::kTint, 1);
  // The index buffer binding is stored in the vertex array, so this must happen while gm->vao is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  gm->indexCount = static_cast<GLsizei>(mesh.indices.size());
  // Unbound so that a later index buffer bind cannot alter this mesh's vertex array.
  glBindVertexArray(0);
  GLMesh& ref = *gm;
  // Replaces any older GLMesh, whose destructor then frees its GL objects if its context is still
  // alive. The reference is taken first because gm is empty after the move.
  mesh.gpu = std::move(gm);
  return ref;
}

GLuint GLDevice::Bind(const Texture* texture, GLenum unit) {
  // No texture means the shared white one, so the sampler never reads what an earlier draw left
  // bound.
  if (!texture) texture = Texture::White().get();
  glActiveTexture(unit);
  auto* existing = dynamic_cast<GLTexture*>(texture->gpu.get());
  if (existing && existing->version == texture->version() && existing->token == token_) {
    glBindTexture(GL_TEXTURE_2D, existing->id);
    return existing->id;
  }
  // A texture of this device with outdated pixels keeps its name and is filled again. A new name
  // is made only if there is none or another device made it.
  GLuint id = existing && existing->token == token_ ? existing->id : 0;
  if (!id) {
    auto gt = std::make_unique<GLTexture>();
    gt->token = token_;
    glGenTextures(1, &gt->id);
    id = gt->id;
    texture->gpu = std::move(gt);
  }
  texture->gpu->version = texture->version();
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Without pixels, storage is allocated but its contents are undefined. Sizes are raised to at
  // least 1.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, std::max(texture->width(), 1), std::max(texture->height(), 1), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().empty() ? nullptr : texture->pixels().data());
  const GLint filter = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = texture->wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // No mipmaps are uploaded, and GL's default minifying filter needs them, so it has to be
  // replaced or the texture would count as incomplete. Filter and wrap are read only during an
  // upload, so a change to them needs a new version to take effect.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

void GLDevice::SetLightUniforms(const ProgramInfo& p) {
  const LightState& l = constants_.light;
  const Vector3 d = l.direction.normalized();
  glUniform3f(p.lightDir, d.x, d.y, d.z);
  // Intensity is multiplied in here, so the shader receives a single colour.
  glUniform3f(p.lightColor, l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity);
  glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
  const Vector3& c = constants_.cameraPosition;
  glUniform3f(p.cameraPos, c.x, c.y, c.z);
}

// The colour comes with each instance.
void GLDevice::SetMaterialUniforms(const ProgramInfo& p, const Material& m) {
  glUniform4f(p.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
  // Power, strength and fill share one vector. The second argument of each call is the value for a
  // material that does not set it.
  glUniform3f(p.rim, m.GetFloat("_RimPower", 2.0f), m.GetFloat("_RimStrength", 1.5f), m.GetFloat("_RimFill", 0.1f));
}

void GLDevice::DrawMesh(const Mesh& mesh, const Material& material, const MeshInstance* instances, int count) {
  if (count <= 0 || mesh.indices.empty()) return;
  const Shader& shader = *material.shader();
  // A lit material without a texture gets a program of its own; the shader's kind then overrides
  // this choice for the three special looks.
  gl::Program prog = material.mainTexture() ? gl::Program::Lit : gl::Program::LitPlain;
  if (shader.program() == ShaderProgram::Beveled) prog = gl::Program::Beveled;
  if (shader.program() == ShaderProgram::Unlit) prog = gl::Program::Unlit;
  if (shader.program() == ShaderProgram::Rim) prog = gl::Program::Rim;

  GLMesh& gm = Upload(mesh);
  const ProgramInfo& p = Use(prog);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, constants_.viewProjection.m);
  SetLightUniforms(p);
  SetMaterialUniforms(p, material);
  if (prog == gl::Program::Beveled) {
    // Half the size of the mesh's own box, before the world matrix, so the bevel program takes the
    // mesh to be a box of these extents.
    const Vector3 half = mesh.bounds().extents;
    glUniform3f(p.boxHalf, half.x, half.y, half.z);
    // The floor keeps a bevel of 0 or less from reaching the shader.
    glUniform1f(p.bevel, std::max(material.GetFloat("_Bevel", 0.06f), 1e-4f));
  }
  // The two programs left out are drawn without a texture bind. Unlit and Rim come here even
  // without a texture and then get white.
  if (prog != gl::Program::LitPlain && prog != gl::Program::Beveled) Bind(material.mainTexture().get());

  glEnable(GL_DEPTH_TEST);
  glDepthMask(shader.depthWrite() ? GL_TRUE : GL_FALSE);
  glEnable(GL_CULL_FACE);
  SetBlend(shader.blend());

  // Refilling keeps the buffer's name, so the vertex arrays that recorded it in Upload read the
  // new instances.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphan and refill: the driver need not wait for the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances, GL_STREAM_DRAW);
  glBindVertexArray(gm.vao);
  glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, count);
  glBindVertexArray(0);
  // Counts device calls, not instances: 50 copies in one batch add 1.
  ++drawCalls_;
}

void GLDevice::DrawParticles(const Material& material, const ParticleVertex* vertices, int count) {
  if (count <= 0) return;
  const ProgramInfo& p = Use(gl::Program::Particle);
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, constants_.viewProjection.m);
  const Color& c = material.color();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  // Falls back to the soft dot, not to the white texture of Bind, which would show hard squares.
  Bind(material.mainTexture() ? material.mainTexture().get() : particleDot_.get());
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by solid geometry but do not hide each other, so those that overlap can
  // blend.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // A material with an opaque shader is blended by alpha here, or the dot's soft edge would be
  // lost.
  SetBlend(material.shader()->blend() == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha);

  static_assert(sizeof(ParticleVertex) == 9 * sizeof(float));
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(ParticleVertex)), vertices, GL_STREAM_DRAW);
  const GLsizei stride = sizeof(ParticleVertex);
  // The layout is set on each call because DrawUI uses the same vertex array with a different one.
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
  // Neither stream layout carries normals, so this attribute stays off.
  glDisableVertexAttribArray(gl::kNormal);
  glEnableVertexAttribArray(gl::kUV);
  glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
  glDrawArrays(GL_TRIANGLES, 0, count);
  glBindVertexArray(0);
  ++drawCalls_;
}

void GLDevice::DrawUI(const UIDrawList& list, int width, int height) {
  if (list.empty()) return;
  const int w = std::max(width, 1), h = std::max(height, 1);
  glViewport(left_, bottom_, w, h);
  // Without a depth test the order of the batches decides what lies on top.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);

  static_assert(sizeof(UIVertex) == 8 * sizeof(float));
  const auto& verts = list.vertices();
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
  // All batches share this one upload; each then draws its range from firstVertex on.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UIVertex)), verts.data(), GL_STREAM_DRAW);
  const GLsizei stride = sizeof(UIVertex);
  glEnableVertexAttribArray(gl::kPosition);
  glVertexAttribPointer(gl::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UIVertex, position)));
  glDisableVertexAttribArray(gl::kNormal);
  glEnableVertexAttribArray(gl::kUV);
  glVertexAttribPointer(gl::kUV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
  glEnableVertexAttribArray(gl::kColor);
  glVertexAttribPointer(gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, color)));

  for (const UIBatch& b : list.batches()) {
    if (b.vertexCount <= 0) continue;
    const ProgramInfo& p = Use(b.program == ShaderProgram::UIGray ? gl::Program::UIGray : gl::Program::UI);
    // Set for each batch because the program may have changed since the last one.
    glUniform2f(p.screen, static_cast<float>(w), static_cast<float>(h));
    Bind(b.texture.get());
    SetBlend(b.blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Alpha);
    if (b.clipped) {
      // The scissor takes whole pixels, so the rect is rounded outwards to keep partly covered
      // ones: 10.4 to 20.2 becomes 10 to 21, which is 11 wide.
      const int x0 = static_cast<int>(Mathf::Floor(b.clipRect.x)), y0 = static_cast<int>(Mathf::Floor(b.clipRect.y));
      const int x1 = static_cast<int>(Mathf::Ceil(b.clipRect.xMax())),
                y1 = static_cast<int>(Mathf::Ceil(b.clipRect.yMax()));
      glEnable(GL_SCISSOR_TEST);
      // Clip rects are relative to the picture, so the letterbox offset is added. A negative size
      // is an error in GL; 0 clips everything away.
      glScissor(left_ + x0, bottom_ + y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    ++drawCalls_;
  }
  // Otherwise the last batch's clip would cut into whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Fills rgba with four bytes a pixel, bottom row first as GL delivers it, starting at the window's
// lower-left corner. An empty size returns false and leaves rgba as it was.
bool GLDevice::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // An error still recorded from an earlier GL call also makes this false.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

// The context must already be current. On failure the half-built device is destroyed, which frees
// what it had made, and the caller gets null and has to cope without a GL device.
std::unique_ptr<RenderDevice> RenderDevice::CreateOpenGL(bool gles) {
  auto device = std::make_unique<GLDevice>(gles);
  std::string error;
  if (!device->Init(error)) {
    Log::Error("OpenGL renderer unavailable: {}; drawing nothing", error);
    return nullptr;
  }
  return device;
}

}  // namespace engine
