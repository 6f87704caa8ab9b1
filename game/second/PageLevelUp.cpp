/*
 * Binds the buttons of the level-won pages through a virtual step on first activation, then shakes
 * the head group on that and each later one.
 */
#include "second/PageLevelUp.h"

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"
#include "screens/UIUtil.h"
#include "second/SecondUIManager.h"

void PageLevelUp::OnEnable() {
  if (!bound_) {
    bound_ = true;
    // The virtual call lets PanelLevelUp supply its own listeners while sharing this once-only
    // guard.
    Bind();
  }
  ShakeHead(headGroup.Get());
}

void PageLevelUp::ShakeHead(sph::GameObject* head) {
  // A page without a head group simply does not shake.
  if (head) sph::Tweens::DOShakeScale(head->transform(), SHAKE_SECONDS, 1.0f, 10, 90.0f, true);
}

void PageLevelUp::Bind() {
  UIUtil::AttachListener(btnX3Gold.Get(), [] {
    UIUtil::LogInfo("X3 GOLD");
    EventManager::Emit(SecondUIManager::ON_CLICKED_X3_GOLD);
  });
  UIUtil::AttachListener(btnReplay.Get(), [] {
    UIUtil::LogInfo("Replay");
    EventManager::Emit(SecondUIManager::ON_REPLAY_EVENT);
  });
  UIUtil::AttachListener(btnNextLevel.Get(), [] {
    UIUtil::LogInfo("Next Level");
    EventManager::Emit(SecondUIManager::ON_NEXT_LEVEL_EVENT);
  });
}

// Replaces the base binding and does not call it, so no events are published from these buttons.
void PanelLevelUp::Bind() {
  UIUtil::AttachListener(btnX3Gold.Get(), [] { UIUtil::LogInfo("X3 GOLD"); });
  UIUtil::AttachListener(btnReplay.Get(), [] { UIUtil::LogInfo("Replay"); });
  UIUtil::AttachListener(btnNextLevel.Get(), [] { UIUtil::LogInfo("Next Level"); });
}
