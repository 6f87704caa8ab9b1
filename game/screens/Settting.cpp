/*
 * Switches sound and vibration and shows their state on two buttons. Each setting lives both in
 * the GameManager and in the stored preferences, as 1 for on and 0 for off. Awake shows the
 * GameManager's value if there is one; a press writes the new value to both places, then updates
 * the button and reports the new state.
 */
#include "screens/Settting.h"

#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Image.h"
#include "runner/GameManager.h"
#include "screens/UIManager.h"

namespace {

// The controller's current value, or the stored one when there is no controller.
int ControllerAudio() {
  if (GameManager* gm = GameManager::instance.Get()) return gm->isAudioOpen;
  return sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, 1);
}

int ControllerHaptics() {
  if (GameManager* gm = GameManager::instance.Get()) return gm->haptics;
  return sph::Prefs::GetInt(PrefKeys::VIBRATE, 1);
}

}  // namespace

void Settting::ShowLook(sph::GameObject* button, const std::string& sprite) {
  if (!button) return;
  if (auto* image = button->GetComponent<sph::Image>()) image->sprite = sprite;
}

void Settting::Awake() {
  ShowLook(bgm.Get(), ControllerAudio() == 1 ? audioOn : audioOff);
  ShowLook(vibrate.Get(), ControllerHaptics() == 1 ? vibrateOn : vibrateOff);
}

void Settting::AudioBtn() {
  GameManager* gm = GameManager::instance.Get();
  // The stored value decides, and the controller's value stands in only when nothing is stored. A
  // stored 1 gives turnOff, so 0 is written.
  const bool turnOff = sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, ControllerAudio()) > 0;
  const int value = turnOff ? 0 : 1;
  if (gm) gm->isAudioOpen = value;
  sph::Prefs::SetInt(PrefKeys::IS_AUDIO_OPEN, value);
  ShowLook(bgm.Get(), turnOff ? audioOff : audioOn);
  if (GameFirebase::instance) GameFirebase::instance->ReportClickSound(!turnOff);
  // Played only when switching on, so the player hears that sound is back.
  if (!turnOff && hitAudio) hitAudio->Play();
}

void Settting::VibrateBtn() {
  GameManager* gm = GameManager::instance.Get();
  const bool turnOff = sph::Prefs::GetInt(PrefKeys::VIBRATE, ControllerHaptics()) > 0;
  const int value = turnOff ? 0 : 1;
  if (gm) gm->haptics = value;
  sph::Prefs::SetInt(PrefKeys::VIBRATE, value);
  ShowLook(vibrate.Get(), turnOff ? vibrateOff : vibrateOn);
  if (GameFirebase::instance) GameFirebase::instance->ReportClickVibrate(!turnOff);
  // `haptics` is already 1 here, so the confirming pulse runs under the new setting.
  if (!turnOff && gm) gm->Haptics();
}

void Settting::CloseBtn() {
  if (UIManager* ui = UIManager::Instance.Get()) ui->SwitchSettingBtn();
}
