#pragma once
// Compiling and linking a shader program from bodies in the common subset of
// GLSL 3.30 core and GLSL ES 3.00. Needs a current context.
#include <string>

namespace sph {

class GlProgram {
 public:
  // The program, or 0 with the compiler's or linker's words in `error`.
  static unsigned Build(const char* vertexBody, const char* fragmentBody, bool es, std::string* error);
};

}  // namespace sph
