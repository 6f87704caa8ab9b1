#pragma once
// The second family's finish page: the win texts and a triple-gold reward
// box revealed by ShowFinish, next and retry 2 s after that. 2.5 s after it
// shows it publishes "CALLBACK_COMPLETED_OPEN". `WinGold` is the gold the
// page pays; nothing in the follow screens sets it.
#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class PageFinish : public sph::Component {
 public:
  static constexpr float COMPLETED_DELAY = 2.5f;  // seconds
  static constexpr float BUTTONS_DELAY = 2.0f;    // seconds after ShowFinish
  static constexpr float SHOWN_ALPHA = 0.95f;

  sph::Ref<sph::GameObject> btnReward;
  sph::Ref<sph::GameObject> btnRetry;
  sph::Ref<sph::GameObject> btnNext;
  sph::Ref<sph::GameObject> panelHead;
  sph::Ref<sph::GameObject> panelWinTxt;
  sph::Ref<sph::GameObject> panelWinGold;
  sph::Ref<sph::GameObject> panelRewardBox;
  int multiple = 3;
  int WinGold = 0;
  bool isWatchRewardAdSuccess = false;

  void Awake() override;
  void OnEnable() override;
  void HideFinishi();
  void ShowFinish();
  void ShowReward(bool flag);

 private:
  void PublishNext();
  void SetBackgroundAlpha(float alpha);
};
