#pragma once
// The follow scene's head bar: the gold label and a settings button that
// unfolds a column of two switches, vibration ("Haptic", child 0) and sound
// ("Sound", child 1). The game stays paused (time scale 0) while the column
// is open. Switches store their setting and publish it on the event bus.
#include <array>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class PanelCoin : public sph::Component {
 public:
  static constexpr float TURN_SECONDS = 1.0f;  // the settings button's half turn
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float COUNT_SECONDS = 2.0f;  // CoinShow's count

  sph::Ref<sph::GameObject> fraSetting;
  sph::Ref<sph::GameObject> btnSetting;
  sph::Ref<sph::Text> txtCoin;
  // Pairs of images, index 0 = off, 1 = on.
  std::array<sph::Ref<sph::GameObject>, 2> settingOnOff;
  std::array<sph::Ref<sph::GameObject>, 2> soundOnOff;
  std::array<sph::Ref<sph::GameObject>, 2> hapticOnOff;
  std::array<sph::Ref<sph::GameObject>, 2> infoOnOff;

  void Awake() override;
  void OnEnable() override;

  void ClickedSettingInHead();
  void HapticSwitch();
  void SoundSwitch();
  // Counts the gold label from startValue to targetValue.
  void CoinShow(int startValue, int targetValue);

 private:
  static void ShowPair(const std::array<sph::Ref<sph::GameObject>, 2>& pair, bool on);
};
