/*
 * Shows the stored gold and runs the settings column, keeping the button, the fades, the time
 * scale and the stored switches in step. OnEnable wires the clicks; ClickedSettingInHead picks
 * opening or closing from whether the column is active, and a countdown shared by the fade
 * callbacks triggers the final step once the last switch is done. The two switch handlers store
 * the new value, swap the icon pair and then emit it. Clicks are bound by child position but icons
 * are refreshed by child name, so both must agree when the column is rearranged.
 */
#include "follow/PanelCoin.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "runner/SoundManager.h"
#include "screens/UIUtil.h"

namespace {

// Lengths are compared first, so the loop can index both strings; the cast keeps std::tolower from
// getting a negative char, which is undefined.
bool SameNoCase(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Old value → the stored new value (anything but 0 counts as on and turns off).
int Toggle(std::string_view key) {
  // A key never stored reads as 0, so the first toggle turns it on; a stored 5 becomes 0.
  const int next = sph::Prefs::GetInt(key, 0) == 0 ? 1 : 0;
  sph::Prefs::SetInt(key, next);
  return next;
}

}  // namespace

void PanelCoin::Awake() {
  if (txtCoin) txtCoin->text = std::to_string(sph::Prefs::GetInt(PrefKeys::GOLD, 0));
}

void PanelCoin::OnEnable() {
  sph::Ref<PanelCoin> self(this);
  UIUtil::AttachListener(btnSetting.Get(), [self] {
    if (self) self->ClickedSettingInHead();
  });
  if (sph::GameObject* column = fraSetting.Get()) {
    if (column->transform()->ChildCount() > 0)
      UIUtil::AttachListener(column->transform()->GetChild(0)->gameObject(), [self] {
        if (self) self->HapticSwitch();
      });
    if (column->transform()->ChildCount() > 1)
      UIUtil::AttachListener(column->transform()->GetChild(1)->gameObject(), [self] {
        if (self) self->SoundSwitch();
      });
  }
}

void PanelCoin::ShowPair(const std::array<sph::Ref<sph::GameObject>, 2>& pair, bool on) {
  UIUtil::Hide(pair[on ? 0 : 1].Get());
  UIUtil::Show(pair[on ? 1 : 0].Get());
}

void PanelCoin::ClickedSettingInHead() {
  sph::GameObject* column = fraSetting.Get();
  std::vector<sph::GameObject*> switches;
  if (column)
    for (sph::Transform* c : column->transform()->Children()) switches.push_back(c->gameObject());
  // Shared because the fade callbacks finish after this method has returned; two switches count it
  // 2, 1, 0.
  auto remaining = std::make_shared<int>(static_cast<int>(switches.size()));
  sph::Ref<sph::GameObject> columnRef(column);
  if (column && column->activeSelf()) {
    sph::Time::SetTimeScale(1.0f);
    if (btnSetting) sph::Tweens::DORotate(btnSetting->transform(), glm::vec3(0.0f), TURN_SECONDS);
    for (sph::GameObject* s : switches) {
      auto* image = s->GetComponent<sph::Image>();
      sph::Ref<sph::GameObject> sw(s);
      auto done = [sw, remaining, columnRef] {
        if (sw) sw->SetActive(false);
        // The column goes last: deactivating it earlier would hide switches that are still fading.
        if (--*remaining == 0 && columnRef) columnRef->SetActive(false);
      };
      if (image) {
        image->color.a = 1.0f;
        sph::Tweens::DOFade(image, 0.0f, FADE_SECONDS)->SetUpdate(true)->OnComplete(done);
      } else {
        // Nothing to fade, but the switch still has to count, or the total would never reach zero.
        done();
      }
    }
    // With no switches no callback runs, so the column is hidden here.
    if (switches.empty()) column->SetActive(false);
  } else {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayTap();
    if (btnSetting) sph::Tweens::DORotate(btnSetting->transform(), glm::vec3(0.0f, 0.0f, 180.0f), TURN_SECONDS);
    UIUtil::Show(column);
    for (sph::GameObject* s : switches) {
      s->SetActive(true);
      if (SameNoCase(s->name(), "Haptic")) ShowPair(hapticOnOff, sph::Prefs::GetInt(PrefKeys::VIBRATE, 0) != 0);
      if (SameNoCase(s->name(), "Sound")) ShowPair(soundOnOff, sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, 0) != 0);
      auto done = [remaining] {
        // Time stops only after the last switch has finished appearing.
        if (--*remaining == 0) sph::Time::SetTimeScale(0.0f);
      };
      if (auto* image = s->GetComponent<sph::Image>()) {
        image->color.a = 0.0f;
        sph::Tweens::DOFade(image, 1.0f, FADE_SECONDS)->SetUpdate(true)->OnComplete(done);
      } else {
        done();
      }
    }
  }
  // Emitted on both opening and closing, without waiting for the fades.
  EventManager::Emit(Constants::EVENT::CLICKED_SETTING_IN_HEAD);
}

void PanelCoin::HapticSwitch() {
  const int now = Toggle(PrefKeys::VIBRATE);
  ShowPair(hapticOnOff, now != 0);
  auto message = MakeEventMessage();
  message->SetInt(PrefKeys::VIBRATE, now);
  EventManager::Emit(Constants::EVENT::CLICKED_HAPTIC_IN_SETTING, message);
}

void PanelCoin::SoundSwitch() {
  const int now = Toggle(PrefKeys::IS_AUDIO_OPEN);
  ShowPair(soundOnOff, now != 0);
  auto message = MakeEventMessage();
  message->SetInt(PrefKeys::IS_AUDIO_OPEN, now);
  EventManager::Emit(Constants::EVENT::CLICKED_SOUND_IN_SETTING, message);
}

void PanelCoin::CoinShow(int startValue, int targetValue) {
  sph::Ref<sph::Text> label = txtCoin;
  sph::Tweens::DOCounter(static_cast<float>(startValue), static_cast<float>(targetValue), COUNT_SECONDS,
                         [label](float v) {
                           // Rounding down shows only coins fully counted: 12.9 reads 12.
                           if (label) label->text = std::to_string(static_cast<int>(std::floor(v)));
                         })
      ->SetLink(this);
}
