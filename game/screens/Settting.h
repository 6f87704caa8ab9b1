#pragma once
// The runner's settings panel (UIManager::SettingPanel): the sound and
// vibration switches write "isAudioOpen" and "vibrate" and the runner
// controller's own copies, and the close button closes the panel through the
// screen manager (which restores the time scale).
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class AudioSource;
class GameObject;
}  // namespace sph

class Settting : public sph::Component {
 public:
  // Looks of the two switches (sprite names).
  std::string vibrateOn = "vibrateOn";
  std::string vibrateOff = "vibrateOff";
  std::string audioOn = "audioOn";
  std::string audioOff = "audioOff";
  sph::Ref<sph::GameObject> vibrate;  // switch buttons
  sph::Ref<sph::GameObject> bgm;
  sph::Ref<sph::AudioSource> hitAudio;  // played when sound is switched on

  void Awake() override;

  void CloseBtn();
  void VibrateBtn();
  void AudioBtn();

 private:
  static void ShowLook(sph::GameObject* button, const std::string& sprite);
};
