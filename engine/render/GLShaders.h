#pragma once
// GLSL for the OpenGL device. Written once for GLSL 3.30 core and GLSL ES
// 3.00: the sources carry no #version line; the device puts the prelude of
// the context it runs on in front.
#include <string>

namespace engine::gl {

// LitPlain is Lit for materials without a texture: software rasterisers
// spend much of a lit pixel on the texture fetch of a white texel.
enum class Program { Lit, LitPlain, Beveled, Unlit, Rim, Particle, UI, UIGray, Gradient, Count };

const char* ProgramName(Program p);
std::string VertexSource(Program p, bool gles);
std::string FragmentSource(Program p, bool gles);

// Attribute locations shared by every mesh program.
constexpr int kPosition = 0, kNormal = 1, kUV = 2, kColor = 3, kWorld0 = 4;  // world columns 4..7
constexpr int kTint = 8;                                                     // the instance's material colour

}  // namespace engine::gl
