// Feeds arbitrary bytes to the reader of the built-in course files. Nothing
// may crash, hang or throw; a course it accepts must be one the course
// builder can lay without further checks (finite numbers, a path whose z
// grows, everything on the course and within the road), and a refusal names
// the file in one line of text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/CourseFile.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }

bool OnCourse(const CourseData& c, float z) { return Finite(z) && z >= c.StartZ() && z < c.FinishZ(); }

bool Consistent(const CourseData& c) {
  if (c.path.size() < 2) return false;
  for (size_t i = 0; i < c.path.size(); ++i) {
    if (!Finite(c.path[i].x) || !Finite(c.path[i].y)) return false;
    if (i > 0 && !(c.path[i].y > c.path[i - 1].y)) return false;
  }
  for (const auto& b : c.balls) {
    if (!OnCourse(c, b.z) || !Finite(b.x) || std::abs(b.x) > 7.0f) return false;
    if (b.value < 2 || b.value > 2048 || (b.value & (b.value - 1)) != 0) return false;
    if (!Finite(c.CentreX(b.z)) || c.StretchAt(b.z) + 1 >= c.path.size()) return false;
  }
  for (const auto& s : c.saws)
    if (!OnCourse(c, s.z) || !Finite(s.x)) return false;
  for (const auto& s : c.stones)
    if (!OnCourse(c, s.z) || !Finite(s.x) || !Finite(s.size) || (s.trigger && !(*s.trigger < s.z))) return false;
  for (const auto& p : c.pipes) {
    if (!(p.from < p.to) || p.xs.empty()) return false;
    for (float x : p.xs)
      if (!Finite(x) || std::abs(x) > 7.0f) return false;
  }
  for (const auto& g : c.gaps)
    if (!(g.from < g.to) || !Finite(g.left) || !Finite(g.right) || !(g.left < g.right)) return false;
  for (const auto& t : c.tracks)
    if (!OnCourse(c, t.z) || !(t.width > 0) || !(t.height > 0) || !(t.length > 0)) return false;
  for (const auto& s : c.sections)
    if (!OnCourse(c, s.z) || s.name.empty()) return false;
  for (float z : c.revives)
    if (!OnCourse(c, z)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CourseData course;
  std::string error;
  if (!ParseCourse(text, "courses/fuzz", course, error)) {
    if (error.rfind("courses/fuzz: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!error.empty() || !Consistent(course)) __builtin_trap();
  return 0;
}
