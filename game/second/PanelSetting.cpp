/*
 * Runs the second scene's settings panel, which stops game time while it is active. Each switch
 * inverts the current setting, saves it, updates the live manager if there is one, redraws both
 * looks and reports the click.
 */
#include "second/PanelSetting.h"

#include <functional>
#include <utility>

#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "runner/HapticManager.h"
#include "runner/SoundManager.h"
#include "second/SecondUIManager.h"

namespace {

void ShowLook(sph::GameObject* button, const std::string& sprite) {
  if (auto* image = button ? button->GetComponent<sph::Image>() : nullptr) image->sprite = sprite;
}

void Bind(sph::GameObject* go, std::function<void()> action) {
  // Adds without clearing older listeners, so binding twice would run an action twice per click;
  // `bound_` in OnEnable() prevents that.
  if (auto* button = go ? go->GetComponent<sph::Button>() : nullptr) button->onClick.AddListener(std::move(action));
}

}  // namespace

bool PanelSetting::SoundOn() {
  // The live manager's value wins over the saved one. With neither, sound counts as on, while
  // VibrateOn() falls back to off.
  if (SoundManager* s = SoundManager::Instance.Get()) return s->soundOn;
  return sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, 1) == 1;
}

bool PanelSetting::VibrateOn() {
  if (HapticManager* h = HapticManager::Instance.Get()) return h->vibrateOn;
  return sph::Prefs::GetInt(PrefKeys::VIBRATE, 0) == 1;
}

void PanelSetting::OnEnable() {
  if (!bound_) {
    bound_ = true;
    sph::Ref<sph::GameObject> panel(gameObject());
    Bind(btnClose.Get(), [panel] {
      if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(panel.Get());
    });
    sph::Ref<PanelSetting> self(this);
    Bind(bgm.Get(), [self] {
      if (self) self->AudioBtn();
    });
    Bind(vibrate.Get(), [self] {
      if (self) self->VibrateBtn();
    });
  }
  // Redrawn at each opening, since the settings may have changed while the panel was hidden.
  ShowLooks();
  sph::Time::SetTimeScale(0.0f);
}

// Tied to deactivation, so time resumes however the panel is hidden. The scale becomes 1, not the
// value from before opening.
void PanelSetting::OnDisable() { sph::Time::SetTimeScale(1.0f); }

void PanelSetting::ShowLooks() {
  ShowLook(bgm.Get(), SoundOn() ? audioOn : audioOff);
  ShowLook(vibrate.Get(), VibrateOn() ? vibrateOn : vibrateOff);
}

void PanelSetting::AudioBtn() {
  const bool on = !SoundOn();
  sph::Prefs::SetInt(PrefKeys::IS_AUDIO_OPEN, on ? 1 : 0);
  if (SoundManager* s = SoundManager::Instance.Get()) {
    // Set before PlayTap(), so the tap is requested with sound already on.
    s->soundOn = on;
    if (on) s->PlayTap();
  }
  ShowLooks();
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportClickSound(on);
}

void PanelSetting::VibrateBtn() {
  const bool on = !VibrateOn();
  sph::Prefs::SetInt(PrefKeys::VIBRATE, on ? 1 : 0);
  if (HapticManager* h = HapticManager::Instance.Get()) {
    // The new value is saved before this call, as vibrateOn is not written here directly, and
    // ShowLooks() reads it below.
    h->Init();
    h->PlayOnce();  // buzzes only when now on
  }
  ShowLooks();
  if (GameFirebase* r = GameFirebase::instance.Get()) r->ReportClickVibrate(on);
}
