#pragma once
// The runner scene's screen manager: holds every panel of the runner's
// interface and offers one operation per screen change. The runner
// controller drives it; the shop, the settings panel and the rate-us panel
// call back into it. Every panel's visibility is its state; the only other
// thing it changes is the time scale, 0 exactly while the settings panel is
// open through SwitchSettingBtn().
//
// Show and hide operations on a panel already in the wanted state do nothing,
// except SwitchShopBtn, SwitchSettingBtn and SwitchFullLoading, which toggle.
#include <functional>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"

namespace sph {
class Button;
class Component;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace sph

class UIManager : public sph::Component {
 public:
  using Action = std::function<void()>;

  static constexpr int LEVELS_PER_ROW = 5;
  // Level node sizes (canvas units) and label font caps.
  static constexpr float CURRENT_NODE_WIDTH = 130.0f, CURRENT_NODE_HEIGHT = 140.0f;
  static constexpr float NODE_WIDTH = 110.0f, NODE_HEIGHT = 120.0f;
  static constexpr int CURRENT_NODE_MAX_FONT = 100, NODE_MAX_FONT = 72;
  static constexpr float HOME_GRAVITY_Y = -30.0f;  // scene units per second squared

  static inline sph::Ref<UIManager> Instance;

  sph::Ref<sph::Text> goldTxt;  // the head bar's gold is CoinsManager's label
  sph::Ref<sph::GameObject> PlayPanel;
  sph::Ref<sph::GameObject> SettingBtn;
  sph::Ref<sph::GameObject> SettingPanel;
  sph::Ref<sph::GameObject> ShopBtn;
  sph::Ref<sph::GameObject> ShopPanel;
  sph::Ref<sph::GameObject> LevelSectionPanel;  // five level nodes, each with a label below it
  sph::Ref<sph::Slider> slider;                 // course progress 0 … 1
  sph::Ref<sph::GameObject> PopupWatchAdInShopPanel;
  sph::Ref<sph::GameObject> PopupRewardInShopPanel;
  sph::Ref<sph::GameObject> PopupRewardInShopSuccess;
  sph::Ref<sph::GameObject> PopupRewardLoadingInShopPanel;
  sph::Ref<sph::GameObject> PopupNoobGuidePanel;
  sph::Ref<sph::GameObject> PopupNewLoadingPanel;
  sph::Ref<sph::GameObject> PopupApplicationQuitPanel;
  sph::Ref<sph::GameObject> PopupApplicationQuitPanelSuccess;
  sph::Ref<sph::GameObject> PopupGameDonePanel;
  sph::Ref<sph::GameObject> RateUsPanel;
  sph::Ref<sph::GameObject> PopupGameEndConfirmPanel;  // the level result page (LevelUp)
  sph::Ref<sph::GameObject> PopupGameEndSuccessanel;
  sph::Ref<sph::GameObject> PopupGameFailPanel;
  sph::Ref<sph::GameObject> PopupExitDialog;  // carries a PopupDialog
  sph::Ref<sph::GameObject> PopupDialog;      // carries a PageDialogOld
  sph::Ref<sph::GameObject> PopupLoadingPanel;  // carries a PageLoading
  sph::Ref<sph::GameObject> fullLoading;
  sph::Ref<sph::GameObject> LevelSliderPanel;
  sph::Ref<sph::Text> levelMinUI;
  sph::Ref<sph::Text> NextLevelUI;
  sph::Ref<sph::Image> levelUpImg;
  sph::Ref<sph::Image> goodImg;
  sph::Ref<sph::Image> excellentImg;
  sph::Ref<sph::Image> levelGift;
  // Looks of a level node (sprite names).
  std::string levelDone = "levelDone";
  std::string levelNotReach = "levelNotReach";
  std::string levelCurrent = "levelCurrent";
  sph::Ref<sph::GameObject> firstImg;

  void Awake() override;

  // ---- panel switches ----
  void ShowGameHomePage();
  void ShowPlaying();
  void SetProcess(float p);
  void SwitchSettingBtn();
  void SwitchShopBtn();
  void ShowGameCompletedPage();
  void HideGameCompletedPage();
  void ShowGameEndPage();
  void HideGameEndPage();
  void HideFail();
  void HideNoobGuide();
  void HideSetUpLoading();
  // Hides the settings button (not the panel).
  void HideSetting();
  void SwitchFullLoading();
  void RefreshGoldTxt();

  // The result page's reward and next buttons (the ad flows switch them off
  // while they run). Null when the page lacks them.
  sph::Button* GameEndRewardBtn() const;
  sph::Button* GameEndNextBtn() const;
  sph::Button* GameEndTryAgainBtn() const;
  void SetGameEndButtonsInteractable(bool on);

  // ---- dialogs and loading ----
  // The general yes/no dialog, without a close button.
  void ShowDialog(std::string_view title, std::string_view content, Action yes, Action no);
  void ShowExitDialog(std::string_view title, std::string_view content, Action yes, Action no);
  // Shows the loading page and arms it: `callback` is polled once a second,
  // `callbackTimeout` runs when the page times out after `timeout` seconds or
  // is hidden by HideLoading().
  void ShowLoadingOld(Action callback, Action callbackTimeout, float timeout);
  // Hides the loading page without disarming it: its time-out callback runs now.
  void HideLoading();
  void ShowLoading(std::string_view title, Action timeoutCallback, sph::Component* timerOwner, float timeout);

  // ---- rate-us ----
  void ShowRoteUs();

  // The home screen's row of five level nodes for level `level` (at least 1).
  void setLevelUI(int level);

 private:
  void ShowGameEndAfterRating();
  sph::Button* GameEndButton(std::string_view name) const;
};
