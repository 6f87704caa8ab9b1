#pragma once
// Places and plays the shared effects: the finish burst, the water splash,
// the gold sparkle, and the ball-upgrade flash (one per ball object, made on
// its first upgrade and reused afterwards).
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace sph {
class GameObject;
class ParticleSystem;
}  // namespace sph

class ParticleManager : public sph::Component {
 public:
  static inline sph::Ref<ParticleManager> Instance;

  sph::Ref<sph::ParticleSystem> gameEnd;
  sph::Ref<sph::ParticleSystem> gameWater;
  // Template of the upgrade flash copied under a ball the first time.
  sph::Prefab ballUpgrade;
  sph::Ref<sph::ParticleSystem> goldStar;

  void Awake() override;

  // World positions, scene units.
  void PlayGameEnd(float position_x, float position_y, float position_z);
  void PlayGameWater(float position_x, float position_y, float position_z);
  void PlayGoldStar(float position_x, float position_y, float position_z);
  // Plays the flash under `go`: its first child's effect when it has one,
  // else a fresh copy of ballUpgrade made its child.
  void PlayBallUpgrade(sph::GameObject* go);

 private:
  static void PlayAt(const sph::Ref<sph::ParticleSystem>& effect, float x, float y, float z);
};
