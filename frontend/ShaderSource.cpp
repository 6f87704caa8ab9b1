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
out vec4 fragColour;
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
  vec3 colour = uColour.rgb * (ambient + uLightColour * diffuse * 0.75) + vec3(rim) + uEmission;
  fragColour = vec4(colour, uColour.a);
}
)";

}  // namespace sph
