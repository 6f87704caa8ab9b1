/*
 * Turns two shader bodies into one linked program: each body goes through
 * ShaderSource::WithVersion and Compile, then both are linked. The first step to fail writes its
 * log to `error` and the result is 0. Failure paths delete what was created before them, so the
 * caller owns nothing but a returned program.
 */
#include "frontend/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "frontend/ShaderSource.h"

namespace sph {
namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

unsigned GlProgram::Build(const char* vertexBody, const char* fragmentBody, bool es, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource::WithVersion(vertexBody, ShaderSource::VERTEX, es), error);
  // Skipped once the vertex stage has failed, so `error` keeps the vertex log.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, ShaderSource::WithVersion(fragmentBody, ShaderSource::FRAGMENT, es), error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace sph
