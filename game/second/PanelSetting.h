#pragma once
// The second scene's settings panel: the sound and vibration switches of the
// other scenes' panels (the same settings "isAudioOpen" and "vibrate") and a
// close button that toggles the panel off. The game stands still while the
// panel is shown: game time is frozen from the moment it opens until it
// closes (or the scene goes), so a run waits where it is.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PanelSetting : public sph::Component {
 public:
  // Looks of the two switches (sprite names).
  std::string audioOn = "audioOn";
  std::string audioOff = "audioOff";
  std::string vibrateOn = "vibrateOn";
  std::string vibrateOff = "vibrateOff";
  sph::Ref<sph::GameObject> btnClose;
  sph::Ref<sph::GameObject> bgm;      // the sound switch
  sph::Ref<sph::GameObject> vibrate;  // the vibration switch

  // Binds the buttons the first time; each time: shows the switches as the
  // game plays now and freezes game time.
  void OnEnable() override;
  // Game time runs again.
  void OnDisable() override;

  // Flip the switch: store the new value (1 on, 0 off), apply it to the
  // scene's sound or vibration at once and report it; switching on plays
  // the tap sound or vibrates once, so the player feels the change.
  void AudioBtn();
  void VibrateBtn();

  // What is in effect now (the scene's sound and vibration players, else
  // the stored values: sound on, vibration off when never set).
  static bool SoundOn();
  static bool VibrateOn();

 private:
  void ShowLooks();
  bool bound_ = false;
};
