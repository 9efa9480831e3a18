// The floor a game frame is held against: a bare OpenGL 3.3 window that
// draws 1,000 lit boxes with one instanced call a frame, and nothing else
// (no engine, no UI). bench/run runs it beside the game in the window, at
// the same size and on the same cores, and compares their frame times.
//   bare_draw [--window WxH] [--frames N]
// Prints `frame_ms median M p99 P frames N covered C%` on standard output; exit 1
// without a display or a GL 3.3 context.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aPlace;  // xyz position, w turn about y
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
  float c = cos(aPlace.w), s = sin(aPlace.w);
  mat3 turn = mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c);
  vNormal = turn * aNormal;
  gl_Position = uViewProj * vec4(turn * (aPos * 0.6) + aPlace.xyz, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uLight;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
  float lambert = max(dot(normalize(vNormal), -uLight), 0.0);
  fragColor = vec4(uColor * (0.35 + 0.65 * lambert), 1.0);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::array<char, 1024> log{};
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::fprintf(stderr, "bare_draw: shader: %s\n", log.data());
    std::exit(1);
  }
  return s;
}

// Column-major perspective (y up, looking down +z) times a view that turns
// the camera down by `pitch` radians from `eye`.
std::array<float, 16> ViewProjection(float aspect, float eyeY, float eyeZ, float pitch) {
  const float fov = 60.0f * 3.14159265f / 180.0f, nearZ = 0.3f, farZ = 1000.0f;
  const float f = 1.0f / std::tan(fov * 0.5f);
  // Rows of the view matrix: the camera's right, up (0, c, s) and forward
  // (0, -s, c) axes, each against the point less the eye.
  const float c = std::cos(pitch), s = std::sin(pitch);
  const float v[3][4] = {{1, 0, 0, 0}, {0, c, s, -(c * eyeY + s * eyeZ)}, {0, -s, c, s * eyeY - c * eyeZ}};
  // Left-handed projection: clip z from camera z forward.
  const float p[4][4] = {{f / aspect, 0, 0, 0},
                         {0, f, 0, 0},
                         {0, 0, (farZ + nearZ) / (farZ - nearZ), -2.0f * farZ * nearZ / (farZ - nearZ)},
                         {0, 0, 1, 0}};
  std::array<float, 16> out{};
  for (int r = 0; r < 4; ++r) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) sum += p[r][k] * v[k][col];
      if (col == 3) sum += p[r][3];
      out[static_cast<size_t>(col * 4 + r)] = sum;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return 2;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bare_draw [--window WxH] [--frames N]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_draw: no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare_draw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "bare_draw: no GL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);

  // A unit box: 24 corners (own normals per face), 36 indices.
  std::vector<float> vertices;
  std::vector<GLushort> indices;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      const auto base = static_cast<GLushort>(vertices.size() / 6);
      for (int corner = 0; corner < 4; ++corner) {
        float pos[3];
        pos[axis] = 0.5f * sign;
        pos[(axis + 1) % 3] = (corner & 1) ? 0.5f : -0.5f;
        pos[(axis + 2) % 3] = (corner & 2) ? 0.5f : -0.5f;
        float normal[3] = {0, 0, 0};
        normal[axis] = sign;
        vertices.insert(vertices.end(), {pos[0], pos[1], pos[2], normal[0], normal[1], normal[2]});
      }
      indices.insert(indices.end(), {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 3), base,
                                     static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2)});
    }
  }
  // Laid as the render benchmark lays them: ten by ten by ten, turned.
  std::vector<float> places;
  for (int i = 0; i < 1000; ++i) {
    places.insert(places.end(),
                  {static_cast<float>(i % 10) - 4.5f, static_cast<float>((i / 10) % 10) * 1.2f - 2.0f,
                   static_cast<float>(i / 100) * 1.5f, static_cast<float>(i) * 7.0f * 3.14159265f / 180.0f});
  }

  GLuint vao = 0, buffers[3] = {};
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(3, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(places.size() * sizeof(float)), places.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glVertexAttribDivisor(2, 1);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
               GL_STATIC_DRAW);

  GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  glUseProgram(program);
  const std::array<float, 16> viewProj = ViewProjection(static_cast<float>(width) / static_cast<float>(height), 6.0f,
                                                        -22.0f, 12.0f * 3.14159265f / 180.0f);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProj"), 1, GL_FALSE, viewProj.data());
  const float light[3] = {0.3f, -0.8f, 0.5f};
  const float length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
  glUniform3f(glGetUniformLocation(program, "uLight"), light[0] / length, light[1] / length, light[2] / length);
  glUniform3f(glGetUniformLocation(program, "uColor"), 0.9f, 0.5f, 0.2f);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glViewport(0, 0, width, height);
  glClearColor(0.4f, 0.6f, 0.9f, 1.0f);

  // Timed as the game's run report times its frames: start to start.
  using Clock = std::chrono::steady_clock;
  constexpr int kWarmUp = 30;
  std::vector<double> ms;
  Clock::time_point last{};
  for (int frame = 0; frame < kWarmUp + frames + 1; ++frame) {
    const Clock::time_point now = Clock::now();
    if (frame > kWarmUp) ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr, 1000);
    SDL_GL_SwapWindow(window);
  }
  // How much of the window the boxes cover, to set the pixel work beside the game's.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  size_t covered = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1] || pixels[i + 2] != pixels[2]) ++covered;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p99 =
      ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(0.99 * static_cast<double>(ms.size()))) - 1)];
  std::printf("frame_ms median %.3f p99 %.3f frames %zu covered %.1f%%\n", median, p99, ms.size(),
              100.0 * static_cast<double>(covered) / static_cast<double>(width * height));

  glDeleteProgram(program);
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &vao);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
