#include "frontend/ShaderSource.h"

namespace sph {

std::string ShaderSource::WithVersion(std::string_view body, Stage stage, bool es) {
  std::string s = es ? "#version 300 es\n" : "#version 330 core\n";
  // ES fragment shaders have no default float precision.
  if (es && stage == FRAGMENT) s += "precision mediump float;\n";
  if (stage == FRAGMENT) s += ROAD_PATTERN;
  s += body;
  return s;
}

// The road surfaces' patterns, in world units, for every fragment stage: the
// road and the interface's pictures of it paint them with this one function.
const char* const ShaderSource::ROAD_PATTERN = R"(
float RoadPatternHash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
// 1 on the light parts of a pattern at `world` (x across the road, y along
// it), down to 1 - contrast on the dark ones. kind: 0 none, 1 stripes,
// 2 checker, 3 asphalt; period in world units.
float RoadPatternShade(vec2 world, int kind, float period, float contrast) {
  vec2 p = world / period;
  float dark = 0.0;
  if (kind == 1) {
    dark = step(0.5, fract(p.y));
  } else if (kind == 2) {
    vec2 f = step(0.5, fract(p));
    dark = abs(f.x - f.y);
  } else if (kind == 3) {
    dark = RoadPatternHash(floor(world * 8.0 / period)) * 0.8 + RoadPatternHash(floor(world * 2.0)) * 0.2;
  }
  return 1.0 - contrast * dark;
}
)";

// Everything that differs between renderers comes per instance, so a run
// of renderers sharing a mesh is one instanced draw.
const char* const ShaderSource::LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;         // locations 2-5
layout(location = 6) in mat3 aNormalMatrix;  // 6-8: inverse transpose of the model's 3x3, for scaled meshes
layout(location = 9) in vec4 aColour;
layout(location = 10) in vec4 aEmissionLit;  // emission, lit (1) or flat (0)
layout(location = 11) in vec3 aPattern;      // kind, period, contrast
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColour;
flat out vec4 vEmissionLit;
flat out vec3 vPattern;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vColour = aColour;
  vEmissionLit = aEmissionLit;
  vPattern = aPattern;
  gl_Position = uViewProjection * world;
}
)";

// Soft shading: wrapped diffuse (light reaches a little past the terminator),
// a sky/ground hemisphere ambient, and a faint rim so silhouettes read.
// Built once per path (LitFragment, LIT_PATH): flat colour (0), lit (1), or
// lit under a road pattern (2 stripes, 3 checker, 4 asphalt). A software GL
// shades every branch for every pixel, taken or not, so each run of
// renderers is drawn by the program holding only the code it needs.
const char* const ShaderSource::LIT_FRAGMENT = R"(
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColour;
flat in vec4 vEmissionLit;
flat in vec3 vPattern;
uniform vec3 uLightDirection;  // normalised on the CPU, once a frame
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
out vec4 fragColour;
// Painted in world space, so a road of many cubes reads as one surface. The
// path's pattern kind is a constant, so the other kinds' code is left out.
#if LIT_PATH >= 2
float Pattern() { return RoadPatternShade(vWorld.xz, LIT_PATH - 1, vPattern.y, vPattern.z); }
#endif
void main() {
  vec4 uColour = vColour;
  vec3 uEmission = vEmissionLit.xyz;
#if LIT_PATH == 0
  fragColour = vec4(uColour.rgb + uEmission, uColour.a);
#else
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDirection;
  float wrap = 0.3;
  float diffuse = max((dot(n, toLight) + wrap) / (1.0 + wrap), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.15;  // a cube by hand: pow costs an exp and a log per pixel
#if LIT_PATH >= 2
  vec3 base = uColour.rgb * Pattern();
#else
  vec3 base = uColour.rgb;
#endif
  vec3 colour = base * (ambient + uLightColour * diffuse * 0.75) + vec3(rim) + uEmission;
  fragColour = vec4(colour, uColour.a);
#endif
}
)";

std::string ShaderSource::LitFragment(int path) { return "#define LIT_PATH " + std::to_string(path) + "\n" + LIT_FRAGMENT; }

// Number labels: one quad per digit, placed in viewport pixels at the
// label's depth, grown by the shade's offset on every side so the dark copy
// under the digit fits; atlas rows run down, pixels up.
const char* const ShaderSource::LABEL_VERTEX = R"(
layout(location = 0) in vec2 aCorner;     // 0..1
layout(location = 1) in vec4 aRect;       // lower-left pixel, size px
layout(location = 2) in vec4 aAtlas;      // top-left texel, extent texels
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec2 aDepthDrop;  // device depth, shade offset px
uniform vec2 uViewport;
out vec2 vTexel;
flat out vec4 vBox;
flat out vec4 vColour;
flat out float vDrop;
void main() {
  float grow = aDepthDrop.y;
  vec2 p = aRect.xy - grow + aCorner * (aRect.zw + 2.0 * grow);
  vTexel = aAtlas.xy - grow + vec2(aCorner.x, 1.0 - aCorner.y) * (aAtlas.zw + 2.0 * grow);
  vBox = vec4(aAtlas.xy, aAtlas.xy + aAtlas.zw);
  vColour = aColour;
  vDrop = grow;
  gl_Position = vec4(p / uViewport * 2.0 - 1.0, aDepthDrop.x, 1.0);
}
)";

// The digit over its shade, which lies `vDrop` pixels right and down. One
// texel to a pixel: a plain fetch is exact. No discard, so the depth test
// runs before the shading.
const char* const ShaderSource::LABEL_FRAGMENT = R"(
// Texel coordinates run to 2048: more than mediump's 11 bits hold.
precision highp float;
in vec2 vTexel;
flat in vec4 vBox;
flat in vec4 vColour;
flat in float vDrop;
uniform sampler2D uAtlas;
uniform float uShade;  // the shade's opacity
out vec4 fragColour;
// Texel centres lie half a texel inside the box's edges, so the test keeps
// clear of the edges: interpolation lands a hair either side of a centre.
float Coverage(vec2 at) {
  vec2 inside = step(vBox.xy, at) * (1.0 - step(vBox.zw, at));
  return texelFetch(uAtlas, ivec2(at), 0).r * inside.x * inside.y;
}
void main() {
  float top = Coverage(vTexel) * vColour.a;
  float under = Coverage(vTexel - vec2(vDrop)) * uShade;
  float a = top + under * (1.0 - top);
  fragColour = a > 0.0 ? vec4(vColour.rgb * top / a, a) : vec4(0.0);
}
)";

// Interface items come in one vertex buffer, four corners an item, with
// everything the fragment stage needs as vertex attributes, so a whole
// frame's interface is a handful of draws.
const char* const ShaderSource::UI_VERTEX = R"(
layout(location = 0) in vec3 aPosition;  // window pixels, and the window depth of a scene spot
layout(location = 1) in vec4 aUv;        // quad 0..1, texel of the line
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aBottomColour;
layout(location = 4) in vec4 aOutlineColour;
layout(location = 5) in vec4 aSize;      // size px, corner radius px, outline width px
layout(location = 6) in vec4 aEdge;      // softness px, inset px, shape, mode; text: shadow offset px
layout(location = 7) in vec4 aFill;      // fill method, amount, origin, clockwise; text: its atlas slot
layout(location = 8) in vec4 aPattern;   // road pattern kind, period, contrast, world units across the quad
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vAtlas;
flat out vec4 vTop;
flat out vec4 vBottom;
flat out vec4 vOutline;
flat out vec4 vSize;
flat out vec4 vEdge;
flat out vec4 vFill;
flat out vec4 vPattern;
void main() {
  vUv = aUv.xy;
  vPattern = aPattern;
  vAtlas = aUv.zw;
  // Everything but the two coordinates is flat: fewer values to
  // interpolate per pixel. Text has no gradient: its "bottom colour" is the
  // colour of its shadow.
  vTop = aColour;
  vBottom = aBottomColour;
  vOutline = aOutlineColour;
  vSize = aSize;
  vEdge = aEdge;
  vFill = aFill;
  gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

// Shapes by signed distance in pixels, so edges stay soft by the same few
// pixels at any size; an outline is the band just inside the edge; fills
// cut the quad by the fill fraction; text and icons take coverage from the
// atlas (one channel). Built once per path (UiFragment): a software GL
// shades every branch of a shader for every pixel, taken or not, so each
// item is drawn by the program holding only the code its path runs.
const char* const ShaderSource::UI_FRAGMENT = R"(
in vec2 vUv;
in vec2 vAtlas;
flat in vec4 vTop;
flat in vec4 vBottom;
flat in vec4 vOutline;
flat in vec4 vSize;
flat in vec4 vEdge;
flat in vec4 vFill;
flat in vec4 vPattern;
uniform sampler2D uAtlas;
out vec4 fragColour;
// Atlas coverage at a texel of the line, nothing outside its slot (`at`
// counts texels from the slot's corner; vFill holds the slot's corners in
// the atlas, for text). Lines are drawn one texel to a pixel, so a plain
// fetch is exact and much cheaper than a filtered sample. The texel is
// picked within the line before the slot's place is added, so a line looks
// the same wherever the atlas put it.
float Coverage(vec2 at) {
  vec2 inside = step(vec2(0.0), at) * step(at, vFill.zw - vFill.xy - 0.5);
  return texelFetch(uAtlas, ivec2(vFill.xy) + ivec2(floor(at)), 0).r * inside.x * inside.y;
}
// Glyph and outline coverage at a texel: the outline `vSize.w` pixels wide
// grows the coverage by fetching a ring of neighbours.
vec2 Inked(vec2 at) {
  float c = Coverage(at);
#if !UI_OUTLINE
  return vec2(c, 0.0);
#else
  if (vSize.w <= 0.0) return vec2(c, 0.0);
  float r = vSize.w;
  float o = Coverage(at + vec2(0.5, 0.0) * r);
  for (int i = 0; i < 8; ++i) {
    float a = float(i) * 0.7853982;
    o = max(o, Coverage(at + vec2(cos(a), sin(a)) * r));
  }
  return vec2(c, o);
#endif
}
// Text and icons: the glyphs over their outline over their drop shadow.
vec4 Glyphs() {
  vec2 ink = Inked(vAtlas);
  float alpha = max(ink.x, ink.y * vOutline.a);
  vec4 top = vec4(mix(vOutline.rgb, vTop.rgb, alpha > 0.0 ? ink.x / alpha : 0.0), alpha * vTop.a);
  vec4 shadow = vBottom;
  if (shadow.a <= 0.0) return top;
  // The shadow lies `vEdge.xy` away on screen (y up); atlas rows run down.
  vec2 thrown = Inked(vAtlas + vec2(-vEdge.x, vEdge.y));
  float under = max(thrown.x, thrown.y * vOutline.a) * shadow.a;
  float a = top.a + under * (1.0 - top.a);
  if (a <= 0.0) return vec4(0.0);
  return vec4((top.rgb * top.a + shadow.rgb * under * (1.0 - top.a)) / a, a);
}
// Signed distance to the shape's edge in pixels, negative inside.
float Distance(vec2 p, vec2 halfSize, int shape, float radius) {
  float m = min(halfSize.x, halfSize.y);
  if (shape == 1 || shape == 5) {
    float r = shape == 5 ? m : (radius >= 0.0 ? min(radius, m) : min(m, max(6.0, m * 0.45)));
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  }
  vec2 e = p / halfSize;
  if (shape == 2 || shape == 3) {
    float d = (length(e) - 1.0) * m;
    if (shape == 3) d = max(d, (0.7 - length(e)) * m);
    return d;
  }
  if (shape == 4) return (abs(e.x) + abs(e.y) - 1.0) * m * 0.7071;
  vec2 q = abs(p) - halfSize;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
bool Filled() {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  if (method == 1) return (origin == 1 ? 1.0 - vUv.x : vUv.x) <= amount;
  if (method == 2) return (origin == 1 ? 1.0 - vUv.y : vUv.y) <= amount;
  if (method == 3) {
    vec2 o = origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0)
           : origin == 3 ? vec2(-1.0, 0.0) : vec2(0.0, -1.0);
    vec2 d = vUv - 0.5;
    float a = atan(o.x * d.y - o.y * d.x, dot(o, d));  // counter-clockwise from the origin
    if (a < 0.0) a += 6.2831853;
    if (vFill.w > 0.5) a = 6.2831853 - a;
    return a / 6.2831853 <= amount;
  }
  return true;
}
// No discard anywhere: a shader without it lets the depth test of scene
// spots (particles hidden behind balls) run before the shading.
void main() {
#if UI_GLYPHS
  fragColour = Glyphs();
#else
#if UI_FILL
  if (vFill.x > 0.5 && !Filled()) {
    fragColour = vec4(0.0);
    return;
  }
#endif
  int shape = int(vEdge.z + 0.5);
  vec4 colour = mix(vBottom, vTop, vUv.y);
#if UI_PATTERN
  if (vPattern.x > 0.5) {
    // A patch of road under the quad: its width is the span, its height in proportion.
    vec2 world = (vUv - 0.5) * vec2(vPattern.w, vPattern.w * vSize.y / max(vSize.x, 1.0));
    colour.rgb *= RoadPatternShade(world, int(vPattern.x + 0.5), vPattern.y, vPattern.z);
  }
#endif
  float coverage = 1.0;
  if (shape != 0 || vEdge.y > 0.0 || vSize.w > 0.0) {
    vec2 halfSize = max(0.5 * vSize.xy - vEdge.y, vec2(0.5));
    vec2 p = (vUv - 0.5) * vSize.xy;
    float d = Distance(p, halfSize, shape, vSize.z);
    float soft = max(vEdge.x, 1.0);
    coverage = clamp(0.5 - d / soft, 0.0, 1.0);
    if (vSize.w > 0.0) colour = mix(colour, vOutline, clamp(d + vSize.w + 0.5, 0.0, 1.0) * vOutline.a);
  }
  fragColour = vec4(colour.rgb, colour.a * coverage);
#endif
}
)";

std::string ShaderSource::UiFragment(UiPath path) {
  const bool glyphs = path == UI_TEXT || path == UI_OUTLINED_TEXT;
  std::string s = std::string("#define UI_GLYPHS ") + (glyphs ? "1" : "0") +
                  "\n#define UI_OUTLINE " + (path == UI_OUTLINED_TEXT ? "1" : "0") +
                  "\n#define UI_FILL " + (path == UI_FILLED_SHAPE || path == UI_PATTERNED_SHAPE ? "1" : "0") +
                  "\n#define UI_PATTERN " + (path == UI_PATTERNED_SHAPE ? "1" : "0") + "\n";
  return s + UI_FRAGMENT;
}

}  // namespace sph
