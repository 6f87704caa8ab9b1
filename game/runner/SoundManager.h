#pragma once
// The game's sound player. One for the whole process: the first one created
// survives scene loads, and a later scene's own copy destroys itself at once,
// so the sound switch (`soundOn`) read when the first one was made stays as
// the follow controller last wrote it.
//
// Long sounds (finish, water, fail, the finish steps) simply start; the short
// ones that can come in quick succession (hit, obstacle, upgrade, tap) are
// cut and restarted so they never pile up on each other.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class AudioSource;
}

class SoundManager : public sph::Component {
 public:
  static inline sph::Ref<SoundManager> Instance;

  bool soundOn = true;
  sph::Ref<sph::AudioSource> endAudio;
  sph::Ref<sph::AudioSource> waterAudio;
  // musicAudio[i] is the finish step sound for the ball 2^(i+1).
  std::vector<sph::Ref<sph::AudioSource>> musicAudio;
  sph::Ref<sph::AudioSource> hitAudio;
  sph::Ref<sph::AudioSource> obstacleAudio;
  sph::Ref<sph::AudioSource> upgradeAudio;
  sph::Ref<sph::AudioSource> failAudio;
  sph::Ref<sph::AudioSource> tapAudio;

  void Awake() override;

  void PlayEnd();
  void PlayWater();
  void PlayFail();
  // A step index outside musicAudio plays nothing.
  void PlayEndStep(int index);
  void PlayHit();
  void PlayObstacle();
  void PlayUpgrade();
  void PlayTap();
  // Stops the finish music if it is playing.
  void ResetMusic();
  // Kept for the settings buttons; the switch is written directly instead.
  void SwitchOnOff() {}

 private:
  void Play(const sph::Ref<sph::AudioSource>& source);
  void Restart(const sph::Ref<sph::AudioSource>& source);
};
