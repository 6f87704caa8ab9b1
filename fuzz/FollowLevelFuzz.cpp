// Feeds arbitrary bytes to the reader of the follow scene's level files.
// Nothing may crash, hang or throw; a level it accepts must be one the map
// builder can lay without further checks (finite numbers, a path whose z
// grows with a straight last stretch, the finish on it with room for the
// stair, everything between the start and the finish within the ball's
// reach, water that leaves a lane), and a refusal names the file.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenes/FollowLevelFile.h"

namespace {

using D = FollowLevelData;

bool Finite(float v) { return std::isfinite(v); }

bool Between(const D& d, float z) { return Finite(z) && z > d.path.front().y && z < d.finish; }

bool Consistent(const D& d) {
  if (d.path.size() < 2) return false;
  for (size_t i = 0; i < d.path.size(); ++i) {
    if (!Finite(d.path[i].x) || !Finite(d.path[i].y)) return false;
    if (i > 0 && !(d.path[i].y > d.path[i - 1].y)) return false;
  }
  const glm::vec2 last = d.path.back(), before = d.path[d.path.size() - 2];
  if (last.x != before.x || !(d.finish > before.y) || !(d.finish <= last.y - D::RUN_OUT)) return false;
  for (const auto& b : d.balls)
    if (!Between(d, b.z) || !Finite(b.x) || std::abs(b.x) > D::STEER_LIMIT || b.value < 2 || b.value > 2048 ||
        (b.value & (b.value - 1)) != 0)
      return false;
  for (const auto& o : d.obstacles)
    if (!Between(d, o.z) || !Finite(o.x) || std::abs(o.x) > D::STEER_LIMIT || !(o.width > 0)) return false;
  for (const auto& w : d.water) {
    if (!Between(d, w.from) || !Between(d, w.to) || !(w.from < w.to) || !(w.left < w.right)) return false;
    const float lane = std::max(std::max(0.0f, w.left + D::STEER_LIMIT), std::max(0.0f, D::STEER_LIMIT - w.right));
    if (lane < D::MIN_LANE) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FollowLevelData level;
  std::string error;
  if (!ParseFollowLevel(text, "follow/fuzz", level, error)) {
    if (error.rfind("follow/fuzz: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!Consistent(level)) __builtin_trap();
  return 0;
}
