/*
 * Translates between layer names and numbers through a table indexed by layer number.
 */
#include "platform/Layers.h"

#include <array>

namespace sph {
namespace {

// Entries after "Picture" are empty views, like the gap at 3, and mark unnamed layers.
constexpr std::array<std::string_view, Layers::COUNT> NAMES = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Enemy", "playerBallNoScript",
    "playerBall", "FinishCube", "SecondOther", "Obs", "Picture"};

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the unnamed layer 3.
  if (name.empty()) return -1;
  if (name == "playBallNoScript") return Layers::PLAYER_BALL_NO_SCRIPT;
  for (int i = 0; i < Layers::COUNT; ++i)
    if (NAMES[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= Layers::COUNT) return {};
  return std::string(NAMES[static_cast<size_t>(layer)]);
}

}  // namespace sph
