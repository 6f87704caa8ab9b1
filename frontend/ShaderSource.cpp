#include "frontend/ShaderSource.h"

namespace sph {

std::string ShaderSource::WithVersion(std::string_view body, Stage stage, bool es) {
  std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
  // ES fragment shaders have no default float precision.
  if (es && stage == FRAGMENT) s += "precision mediump float;\n";
  s += body;
  return s;
}

const char* const ShaderSource::LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;  // inverse transpose of the model's 3x3, for scaled meshes
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uViewProjection * world;
}
)";

// Soft shading: wrapped diffuse (light reaches a little past the terminator),
// a sky/ground hemisphere ambient, and a faint rim so silhouettes read.
const char* const ShaderSource::LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColour;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform int uPattern;          // 0 none, 1 stripes, 2 checker, 3 asphalt
uniform float uPatternPeriod;  // world units
uniform float uPatternContrast;
out vec4 fragColour;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// 1 on the light parts of a road pattern, down to 1 - contrast on the dark ones.
float Pattern() {
  vec2 p = vWorld.xz / uPatternPeriod;
  float dark = 0.0;
  if (uPattern == 1) {
    dark = step(0.5, fract(p.y));
  } else if (uPattern == 2) {
    vec2 f = step(0.5, fract(p));
    dark = abs(f.x - f.y);
  } else if (uPattern == 3) {
    dark = Hash(floor(vWorld.xz * 8.0 / uPatternPeriod)) * 0.8 + Hash(floor(vWorld.xz * 2.0)) * 0.2;
  }
  return 1.0 - uPatternContrast * dark;
}
void main() {
  if (uLit == 0) {
    fragColour = vec4(uColour.rgb + uEmission, uColour.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toLight = normalize(-uLightDirection);
  float wrap = 0.3;
  float diffuse = max((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.15;
  vec3 base = uPattern != 0 ? uColour.rgb * Pattern() : uColour.rgb;
  vec3 colour = base * (ambient + uLightColour * diffuse * 0.75) + vec3(rim) + uEmission;
  fragColour = vec4(colour, uColour.a);
}
)";

// One quad per interface item, from its corners in window pixels; no vertex
// buffer (the corner comes from the vertex number).
const char* const ShaderSource::UI_VERTEX = R"(
uniform vec2 uCorners[4];  // lower-left, upper-left, upper-right, lower-right
uniform vec2 uScreen;
uniform float uDepth;  // window depth of a scene spot; 0 for the interface (depth test off)
out vec2 vUv;
void main() {
  vec2 uv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));  // strip: LL, LR, UL, UR
  vec2 p = uCorners[0] + (uCorners[3] - uCorners[0]) * uv.x + (uCorners[1] - uCorners[0]) * uv.y;
  vUv = uv;
  gl_Position = vec4(p / uScreen * 2.0 - 1.0, uDepth, 1.0);
}
)";

// Shapes by signed distance in pixels, so edges are one pixel soft at any
// size; fills cut the quad by the fill fraction; text takes coverage from
// its texture (top row first).
const char* const ShaderSource::UI_FRAGMENT = R"(
in vec2 vUv;
uniform vec4 uColour;
uniform int uMode;      // 0 shape, 1 text
uniform int uShape;     // 0 rect, 1 rounded, 2 circle, 3 ring, 4 diamond
uniform vec2 uSizePx;
uniform int uFill;      // 0 none, 1 horizontal, 2 vertical, 3 radial
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uFillClockwise;
uniform sampler2D uTexture;
out vec4 fragColour;
float Coverage() {
  vec2 halfSize = max(0.5 * uSizePx, vec2(0.5));
  vec2 p = (vUv - 0.5) * 2.0 * halfSize;
  float m = min(halfSize.x, halfSize.y);
  if (uShape == 1) {
    float r = min(m, max(6.0, m * 0.45));
    vec2 q = abs(p) - halfSize + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    return clamp(0.5 - d, 0.0, 1.0);
  }
  vec2 e = p / halfSize;
  if (uShape == 2 || uShape == 3) {
    float l = length(e);
    float c = clamp(0.5 - (l - 1.0) * m, 0.0, 1.0);
    if (uShape == 3) c *= clamp(0.5 + (l - 0.7) * m, 0.0, 1.0);
    return c;
  }
  if (uShape == 4) return clamp(0.5 - (abs(e.x) + abs(e.y) - 1.0) * m * 0.7071, 0.0, 1.0);
  return 1.0;
}
bool Filled() {
  if (uFill == 1) return (uFillOrigin == 1 ? 1.0 - vUv.x : vUv.x) <= uFillAmount;
  if (uFill == 2) return (uFillOrigin == 1 ? 1.0 - vUv.y : vUv.y) <= uFillAmount;
  if (uFill == 3) {
    vec2 o = uFillOrigin == 1 ? vec2(1.0, 0.0) : uFillOrigin == 2 ? vec2(0.0, 1.0)
           : uFillOrigin == 3 ? vec2(-1.0, 0.0) : vec2(0.0, -1.0);
    vec2 d = vUv - 0.5;
    float a = atan(o.x * d.y - o.y * d.x, dot(o, d));  // counter-clockwise from the origin
    if (a < 0.0) a += 6.2831853;
    if (uFillClockwise != 0) a = 6.2831853 - a;
    return a / 6.2831853 <= uFillAmount;
  }
  return true;
}
void main() {
  if (!Filled()) discard;
  float alpha = uMode == 1 ? texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)).a : Coverage();
  fragColour = vec4(uColour.rgb, uColour.a * alpha);
}
)";

}  // namespace sph
