/*
 * Opens SDL video, a window and a context in that order. The first step that fails leaves its name
 * and SDL's message in error and ends the constructor, so ok() must be checked before drawing. The
 * destructor releases whatever was made, in reverse order.
 */
#pragma once
// A hidden SDL window with a GL 3.3 core context, for tests that read pixels.
#include <SDL.h>

#include <string>

struct TestGLContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::string error;

  TestGLContext(int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      error = std::string("SDL_Init: ") + SDL_GetError();
      return;
    }
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
      error = std::string("SDL_CreateWindow: ") + SDL_GetError();
      return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
  }
  ~TestGLContext() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  bool ok() const { return context != nullptr; }
};
