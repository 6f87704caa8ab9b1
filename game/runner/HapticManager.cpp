/*
 * Gates each pop on a cached copy of the stored switch, which Init has to re-read after the
 * setting changes.
 */
#include "runner/HapticManager.h"

#include "core/PrefKeys.h"
#include "platform/Prefs.h"
#include "platform/media/Vibration.h"

void HapticManager::Awake() {
  Instance = this;
  Init();
}

void HapticManager::Init() {
  vibrateOn = sph::Prefs::GetInt(PrefKeys::VIBRATE, 0) == 1;
  if (vibrateOn) sph::Vibration::Init();
}

void HapticManager::PlayOnce() {
  if (vibrateOn) sph::Vibration::VibratePop();
}
