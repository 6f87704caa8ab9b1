#pragma once
// The follow scene's screen switchboard: one operation per screen change the
// follow controller asks for. It keeps no state: every page's visibility is
// the page's own shown/hidden state, and the Switch… operations flip it.
// All yes/no dialogs of the scene share `pageFailOld`.
#include <functional>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class GameObject;
}

class FollowUI : public sph::Component {
 public:
  using Action = std::function<void()>;
  static constexpr float GOLD_SHOW_DELAY = 0.5f;  // seconds before ShowGold's jump

  static inline sph::Ref<FollowUI> instance;

  sph::Ref<sph::GameObject> pageMain;
  sph::Ref<sph::GameObject> panelHead;
  sph::Ref<sph::GameObject> panelPlaying;
  sph::Ref<sph::GameObject> pageCoinOld;
  sph::Ref<sph::GameObject> pageShop;
  sph::Ref<sph::GameObject> pageFailOld;
  sph::Ref<sph::GameObject> pageFinishOld;
  sph::Ref<sph::GameObject> pageLoadingOld;
  sph::Ref<sph::GameObject> pageLoading;
  sph::Ref<sph::GameObject> pageFinish;
  sph::Ref<sph::GameObject> fullLoading;
  sph::Ref<sph::GameObject> pageGuide;
  sph::Ref<sph::GameObject> pageStartLoading;
  sph::Ref<sph::GameObject> pageCompletedOld;
  sph::Ref<sph::GameObject> pageFail;
  sph::Ref<sph::GameObject> pageDialog;
  sph::Ref<sph::GameObject> bg;
  sph::Ref<sph::GameObject> bgHeadImg;

  void Awake() override { instance = this; }

  // ---- toggles ----
  void SwitchPageMain();
  void SwitchPanelHead();
  void SwitchPagePlaying();
  void SwitchPageCoin();
  void SwitchFullLoading();
  void SwitchPanelShop();  // also plays the tap sound
  void ShowPageGuide();
  void ShowPageStartLoading();

  // ---- dialogs on pageFailOld ----
  void ShowFailOld();
  void SwitchPageFail() { ShowFailOld(); }
  void ShowFailErrorOld();
  void ShowLoadingTimeout(Action yes, Action no);
  void ShowErrorDialog(Action yes, Action no);
  void ShowFailSuccessOld();
  void HideFailOld();

  // ---- loading pages: `poll` about once a second, `onTimeout` once after
  // `timeout` seconds unless the matching Hide… came first ----
  void ShowLoadingOld(Action poll, Action onTimeout, float timeout);
  void HideLoadingOld();
  void ShowLoading(Action poll, Action onTimeout, float timeout);
  void HideLoading();

  // ---- finish pages ----
  void ShowFinishOld();
  void SwitchPageFinish() { ShowFinishOld(); }
  void HideFinishOld();
  void HideFinishBtnGroup();
  void ShowFinishBtnGroup();
  // Coins fly from the finish page's reward button and the gold display
  // counts up from the stored gold by `amount`; `done` when the count ends.
  // The finish page's gold label shows `amount`, the gold being paid. The
  // stored gold is not changed here.
  void ShowCoinAnim(int amount, Action done);
  void SetHeadCoin(int coins);
  void ShowGold(int gold);
  void ShowCompletedOld();
  void HideCompletedOld();

  // ---- the store and the second-family finish page ----
  void UnlockInShop();
  void RewardAdShop(bool earned);
  void CompletedDone();
  void RewardAdDone(bool earned);

 private:
  static void Flip(const sph::Ref<sph::GameObject>& page);
  static void ShowLoadingOn(const sph::Ref<sph::GameObject>& page, Action poll, Action onTimeout, float timeout);
  static void HideLoadingOn(const sph::Ref<sph::GameObject>& page);
};
