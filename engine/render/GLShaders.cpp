/*
 * Keeps GLSL stage texts as constants and joins them on request. VertexSource and FragmentSource
 * both start from the prelude for the context and append the pieces the program selects, so one
 * program's two stages must be asked for with the same gles flag. Stages are linked by the names
 * and types of their varyings, so a change to one on either side must be made on the other. Lit,
 * LitPlain, Unlit and Rim share a vertex stage and a fragment head, and an edit to either reaches
 * all four.
 */
#include "engine/render/GLShaders.h"

namespace engine::gl {

namespace {

// GLSL wants the version directive ahead of everything but comments and blank space, so callers
// begin their string with this. ES fragment shaders have no default float precision, and without
// the precision line their float declarations would not compile.
const char* Prelude(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Instanced meshes: the world matrix arrives per instance as four columns,
// and the material colour (aTint) per instance too, so materials that differ
// only in colour share a draw.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec4 uTexST;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;
flat out vec4 vTint;
void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  vec4 wp = world * vec4(aPosition, 1.0);
  vec3 c0 = aWorld0.xyz, c1 = aWorld1.xyz, c2 = aWorld2.xyz;
  // Cofactors keep normals perpendicular under non-uniform scale (the
  // squashed body) without an inverse per vertex; mirrored matrices flip them.
  mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float s = dot(c0, cof[0]) < 0.0 ? -1.0 : 1.0;
  vNormal = s * (cof * aNormal);
  vUV = aUV * uTexST.xy + uTexST.zw;
  vColor = aColor;
  vTint = aTint;
  vWorldPos = wp.xyz;
  gl_Position = uViewProjection * wp;
}
)";

// Declarations only: the body appended after it supplies main(). A uniform the body never reads,
// such as uMainTex in LitPlain, may be dropped by the linker, and its location is then -1.
const char* kMeshFragmentHead = R"(
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
flat in vec4 vTint;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uRim;
out vec4 fragColor;
)";

// uLightDir is the way the light travels, hence the minus, and must arrive with unit length
// because it is not normalised here. With light going (0,-1,0), a normal of (0,1,0) gives ndl 1
// and the full light plus ambient; a normal of (0,-1,0) gives -1, held at 0, which leaves ambient
// alone.
const char* kLitFragment = R"(
void main() {
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec4 base = texture(uMainTex, vUV) * vTint * vColor;
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * ndl), base.a);
}
)";

// The lighting repeats kLitFragment, so change both together or textured and plain materials will
// shade differently.
const char* kLitPlainFragment = R"(
void main() {
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec4 base = vTint * vColor;
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * ndl), base.a);
}
)";

// A box drawn as 12 triangles whose edges light as if rounded. The vertex
// stage hands on where the point lies along the box's own axes, in world
// units, and those axes' world directions; within uBevel of an edge the
// normal leans toward the neighbouring face, reaching the two faces' mean on
// the edge itself, so both faces agree there and the light runs round it.
const char* kBeveledVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aWorld0;
layout(location = 5) in vec4 aWorld1;
layout(location = 6) in vec4 aWorld2;
layout(location = 7) in vec4 aWorld3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform vec3 uBoxHalf;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vTint;
out vec3 vBoxPoint;
flat out vec3 vBoxHalf;
flat out vec3 vAxis0;
flat out vec3 vAxis1;
flat out vec3 vAxis2;
void main() {
  mat4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3);
  vec3 c0 = aWorld0.xyz, c1 = aWorld1.xyz, c2 = aWorld2.xyz;
  vec3 scale = max(vec3(length(c0), length(c1), length(c2)), vec3(1e-6));
  mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float s = dot(c0, cof[0]) < 0.0 ? -1.0 : 1.0;
  vNormal = s * (cof * aNormal);
  vAxis0 = s * normalize(cof[0]);
  vAxis1 = s * normalize(cof[1]);
  vAxis2 = s * normalize(cof[2]);
  vBoxPoint = aPosition * scale;
  vBoxHalf = uBoxHalf * scale;
  vColor = aColor;
  vTint = aTint;
  gl_Position = uViewProjection * (world * vec4(aPosition, 1.0));
}
)";

// Each axis leans by how near the point is to that axis's face, with the sign choosing the side.
// For a half size of (1,1,1) and uBevel 0.2, the point (1,0.9,0) has toFace (0,0.1,1) and lean
// (1,0.5,0); on the edge (1,1,0) the lean is (1,1,0), halfway between the faces. In mid-face only
// that face's axis remains. uBevel must be above zero, since it divides.
const char* kBeveledFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec3 vBoxPoint;
flat in vec3 vBoxHalf;
flat in vec3 vAxis0;
flat in vec3 vAxis1;
flat in vec3 vAxis2;
flat in vec4 vTint;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uBevel;
out vec4 fragColor;
void main() {
  vec3 toFace = max(vBoxHalf - abs(vBoxPoint), vec3(0.0));
  vec3 lean = clamp(1.0 - toFace / uBevel, 0.0, 1.0) * sign(vBoxPoint);
  vec3 n = normalize(lean.x * vAxis0 + lean.y * vAxis1 + lean.z * vAxis2 + 1e-3 * vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec4 base = vTint * vColor;
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * ndl), base.a);
}
)";

const char* kUnlitFragment = R"(
void main() {
  fragColor = texture(uMainTex, vUV) * vTint * vColor;
}
)";

// uRim: power, strength, the alpha of the faces seen head-on.
const char* kRimFragment = R"(
void main() {
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float facing = clamp(abs(dot(n, v)), 0.0, 1.0);
  float rim = pow(1.0 - facing, uRim.x);
  float ndl = max(dot(n, -uLightDir), 0.0);
  vec4 base = texture(uMainTex, vUV) * vTint * vColor;
  vec3 rgb = base.rgb * (uAmbient + uLightColor * ndl) + base.rgb * rim * uRim.y;
  fragColor = vec4(rgb, base.a * clamp(rim * uRim.y + uRim.z, 0.0, 1.0));
}
)";

// Positions are already in world space, so no instance matrix is read. Location 1 is skipped to
// keep UV and colour at the numbers the mesh programs use.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uMainTex, vUV) * vColor * uColor;
}
)";

// UI positions are pixels, y up from the bottom-left corner.
const char* kUIVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUIFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uMainTex, vUV) * vColor;
}
)";

// The weights sum to 1, so white stays white, while pure red turns into a grey of 0.299. Grey is
// taken after the vertex colour, so a tint changes only brightness; alpha passes through and the
// shape keeps its edges.
const char* kUIGrayFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUV) * vColor;
  float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  fragColor = vec4(g, g, g, c.a);
}
)";

// One triangle over the whole screen, at the far plane, from the vertex id.
const char* kGradientVertex = R"(
out float vT;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vT = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The triangle's corners are (-1,-1), (3,-1) and (-1,3), so vT runs from 0 to 2 but is 0 at the
// bottom of the screen and 1 at the top. The visible part therefore spans the whole blend from
// uBottom to uTop.
const char* kGradientFragment = R"(
in float vT;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  fragColor = mix(uBottom, uTop, clamp(vT, 0.0, 1.0));
}
)";

}  // namespace

// Count and values outside the enum give "?", so the result is never null.
const char* ProgramName(Program p) {
  switch (p) {
    case Program::Lit: return "Lit";
    case Program::LitPlain: return "LitPlain";
    case Program::Beveled: return "Beveled";
    case Program::Unlit: return "Unlit";
    case Program::Rim: return "Rim";
    case Program::Particle: return "Particle";
    case Program::UI: return "UI";
    case Program::UIGray: return "UIGray";
    case Program::Gradient: return "Gradient";
    case Program::Count: break;
  }
  return "?";
}

// For example, Rim with gles set yields the ES prelude followed by kMeshVertex. Gradient and Count
// leave the switch and take the gradient stage after it.
std::string VertexSource(Program p, bool gles) {
  std::string s = Prelude(gles);
  switch (p) {
    case Program::Lit:
    case Program::LitPlain:
    case Program::Unlit:
    case Program::Rim: return s + kMeshVertex;
    case Program::Beveled: return s + kBeveledVertex;
    case Program::Particle: return s + kParticleVertex;
    case Program::UI:
    case Program::UIGray: return s + kUIVertex;
    case Program::Gradient:
    case Program::Count: break;
  }
  return s + kGradientVertex;
}

// The shared head must come before the body, which uses the names it declares. The fallback
// matches VertexSource, so Count still gets a pair of stages that belong together.
std::string FragmentSource(Program p, bool gles) {
  std::string s = Prelude(gles);
  switch (p) {
    case Program::Lit: return s + kMeshFragmentHead + kLitFragment;
    case Program::LitPlain: return s + kMeshFragmentHead + kLitPlainFragment;
    case Program::Beveled: return s + kBeveledFragment;
    case Program::Unlit: return s + kMeshFragmentHead + kUnlitFragment;
    case Program::Rim: return s + kMeshFragmentHead + kRimFragment;
    case Program::Particle: return s + kParticleFragment;
    case Program::UI: return s + kUIFragment;
    case Program::UIGray: return s + kUIGrayFragment;
    case Program::Gradient:
    case Program::Count: break;
  }
  return s + kGradientFragment;
}

}  // namespace engine::gl
