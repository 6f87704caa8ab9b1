/*
 * Sends the sound requests through two private helpers, which both check the sound switch and the
 * source reference first, so a muted game or an unset source stays silent. Awake keeps one
 * instance across scene loads. Its duplicate check has to come first, or a later scene's copy
 * would take over as the instance and read the switch from the prefs again.
 */
#include "runner/SoundManager.h"

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/media/AudioSource.h"

void SoundManager::Awake() {
  if (Instance && Instance.Get() != this) {
    sph::Destroy(gameObject());
    return;
  }
  Instance = this;
  sph::DontDestroyOnLoad(gameObject());
  soundOn = sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, 1) == 1;
}

void SoundManager::Play(const sph::Ref<sph::AudioSource>& source) {
  if (!soundOn) return;
  if (auto* s = source.Get()) s->Play();
}

void SoundManager::Restart(const sph::Ref<sph::AudioSource>& source) {
  if (!soundOn) return;
  auto* s = source.Get();
  if (!s) return;
  if (s->isPlaying()) s->Stop();
  s->Play();
}

void SoundManager::PlayEnd() { Play(endAudio); }
void SoundManager::PlayWater() { Play(waterAudio); }
void SoundManager::PlayFail() { Play(failAudio); }

void SoundManager::PlayEndStep(int index) {
  // With three entries, indexes 0 to 2 play while -1 and 3 are ignored. The sign is tested before
  // the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(musicAudio.size())) return;
  Play(musicAudio[static_cast<size_t>(index)]);
}

void SoundManager::PlayHit() { Restart(hitAudio); }
void SoundManager::PlayObstacle() { Restart(obstacleAudio); }
void SoundManager::PlayUpgrade() { Restart(upgradeAudio); }
void SoundManager::PlayTap() { Restart(tapAudio); }

void SoundManager::ResetMusic() {
  if (!soundOn) return;
  if (auto* s = endAudio.Get(); s && s->isPlaying()) s->Stop();
}
