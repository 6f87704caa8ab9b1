#pragma once
// Layer numbers and their names. The game's physics and pool rules match
// objects by these numbers.
#include <string>
#include <string_view>

namespace sph {

namespace Layers {
inline constexpr int DEFAULT = 0;
inline constexpr int TRANSPARENT_FX = 1;
inline constexpr int IGNORE_RAYCAST = 2;
inline constexpr int WATER = 4;
inline constexpr int UI = 5;
inline constexpr int ENEMY = 6;                 // roadside balls
inline constexpr int PLAYER_BALL_NO_SCRIPT = 7; // pieces broken off a ball
inline constexpr int PLAYER_BALL = 8;
inline constexpr int FINISH_CUBE = 9;
inline constexpr int SECOND_OTHER = 10;
inline constexpr int OBS = 11;
// Stages of interface pictures (SceneImage): drawn only by the cameras that
// film them, never by a scene's main view.
inline constexpr int PICTURE = 12;
inline constexpr int COUNT = 32;
}  // namespace Layers

class LayerMask {
 public:
  // -1 for an unknown name. "playBallNoScript" is accepted as another
  // spelling of "playerBallNoScript".
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or a number outside 0..31.
  static std::string LayerToName(int layer);
  static int GetMask(std::string_view name) {
    int l = NameToLayer(name);
    return l < 0 ? 0 : (1 << l);
  }
};

}  // namespace sph
