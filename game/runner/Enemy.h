#pragma once
// A roadside ball: tagged with its value ("2" … "2048"), on the layer
// "Enemy". Two roadside balls of the same value that touch become one ball of
// the next value where the second one stood; a 2048 ball merges with nothing.
// The player's ball absorbs or knocks roadside balls (PlayerChild).
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Prefab.h"

namespace sph {
class AudioSource;
class GameObject;
}  // namespace sph
class ObjectPooler;

class Enemy : public sph::Component {
 public:
  // Resource path of the burst shown where two roadside balls merge.
  static constexpr std::string_view BOOM_PARTICLE_PATH = "Prefabs/Earn_enemy";
  // The burst's local scale relative to the ball's.
  static constexpr float BOOM_SCALE = 0.222f;
  // The merge move: seconds, and its speed (see Move).
  static constexpr float MERGE_SECONDS = 0.05f;
  static constexpr float MERGE_SPEED = 2.0f;

  bool hasCollided = false;  // true while this ball is being merged
  // Tag of the next value's ball ("8" on a ball 4); filled from the own tag
  // when the scene leaves it empty.
  std::string _tag;
  sph::Ref<ObjectPooler> OP;
  sph::Ref<sph::AudioSource> upgradeAudio;
  sph::Ref<sph::AudioSource> hitAudio;
  sph::Prefab boomParticlePrefab;  // kept for the scene; the burst comes from BOOM_PARTICLE_PATH
  // True while a camera sees the ball (the name reads the other way round).
  bool isCamInvisible = false;

  void Awake() override;
  void Start() override;
  void OnBecameVisible() override { isCamInvisible = true; }
  void OnBecameInvisible() override { isCamInvisible = false; }
  void OnCollisionEnter(const sph::Collision& collision) override;

  // A pooled ball tagged `_tag` on layer 6, shown at this ball's pose; null
  // (and an error line) when the pool has none.
  sph::GameObject* GetUpBall();
  // GetUpBall, then hides this ball.
  void UpBall();
  // The burst under this ball, tinted by its value.
  void PlayBoomParticle();

  // "16" for "8"; empty for 2048 or a tag that is not a ball value.
  static std::string NextValueTag(std::string_view tag);
};
