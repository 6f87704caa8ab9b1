/*
 * Turns the runner's screen changes into showing and hiding panel objects, with the side effects
 * each change needs. The home page copies the saved level and scene style into GameManager and
 * draws the level row; ShowPlaying() swaps that row for the progress slider; the result page comes
 * up directly or after the rate-us panel. Dialogs and loading popups are handed to UIUtil or to
 * the component on the panel. UIUtil's Show and Hide ignore null, so a panel that is unset or
 * destroyed is skipped.
 */
#include "screens/UIManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "economy/CoinsManager.h"
#include "economy/Shop.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "runner/GameManager.h"
#include "screens/PageLoading.h"
#include "screens/RateUs.h"
#include "screens/UIUtil.h"

void UIManager::Awake() { Instance = this; }

void UIManager::ShowGameHomePage() {
  sph::Input::SetMultiTouchEnabled(false);
  sph::Physics::SetGravity({0.0f, HOME_GRAVITY_Y, 0.0f});

  // A level that was never saved reads 0, which setLevelUI() shows as level 1.
  int level = sph::Prefs::GetInt(PrefKeys::LEVEL, 0);
  if (GameManager* gm = GameManager::instance.Get()) {
    gm->level = level;
    gm->sceneStyleIndex = sph::Prefs::GetInt(PrefKeys::SCENESTYLE_INDEX, 0);
    gm->curRoadTextureIndex = sph::Prefs::GetInt(PrefKeys::ROAD_INDEX, 0);
    gm->SwitchSceneStyle(gm->sceneStyleIndex, true);
    // Taken back from the controller after the style switch, so the row shows the level it holds
    // by then; without a controller the saved value stands.
    level = gm->level;
  }

  UIUtil::Hide(LevelSliderPanel.Get());
  UIUtil::Hide(PopupGameFailPanel.Get());
  UIUtil::Show(ShopBtn.Get());
  UIUtil::Show(SettingBtn.Get());
  UIUtil::Show(PlayPanel.Get());
  if (slider) slider->SetValue(0.0f);

  // Also brings LevelSectionPanel back, which ShowPlaying() hid.
  setLevelUI(level);
  RefreshGoldTxt();
}

// The settings button is left as it is here; HideSetting() is the separate call for it.
void UIManager::ShowPlaying() {
  UIUtil::Hide(PlayPanel.Get());
  UIUtil::Hide(LevelSectionPanel.Get());
  UIUtil::Hide(ShopBtn.Get());
  UIUtil::Show(LevelSliderPanel.Get());
}

void UIManager::SetProcess(float p) {
  if (slider) slider->SetValue(p);
}

void UIManager::SwitchSettingBtn() {
  sph::GameObject* panel = SettingPanel.Get();
  if (!panel) return;
  GameManager* gm = GameManager::instance.Get();
  // The panel's own visibility decides the direction. The controller's e_UI and the time scale
  // change only along with it, so the panel must be closed through this toggle, not hidden
  // directly, for both to go back.
  if (panel->activeSelf()) {
    if (gm) gm->e_UI = Constants::E_UI::NORMAL;
    UIUtil::Hide(panel);
    sph::Time::SetTimeScale(1.0f);
  } else {
    if (gm) gm->e_UI = Constants::E_UI::SETTING;
    UIUtil::Show(panel);
    if (GameFirebase::instance) GameFirebase::instance->ReportClickSetting();
    sph::Time::SetTimeScale(0.0f);  // the game stands still while the panel is open
  }
}

void UIManager::SwitchShopBtn() {
  sph::GameObject* shop = ShopPanel.Get();
  if (!shop) return;
  if (shop->activeSelf()) {
    UIUtil::Hide(shop);
    return;
  }
  UIUtil::Show(shop);
  // Runs at each opening, once the panel is active, and not on closing.
  if (auto* s = shop->GetComponent<Shop>()) s->InitShop();
  if (GameFirebase::instance) GameFirebase::instance->ReportClickShop();
}

void UIManager::ShowGameCompletedPage() { UIUtil::Show(PopupGameDonePanel.Get()); }
void UIManager::HideGameCompletedPage() { UIUtil::Hide(PopupGameDonePanel.Get()); }

void UIManager::ShowGameEndPage() {
  // An ad flow may have left the buttons switched off, so each showing starts with them usable
  // again.
  SetGameEndButtonsInteractable(true);
  UIUtil::Show(PopupGameEndConfirmPanel.Get());
}

void UIManager::HideGameEndPage() { UIUtil::Hide(PopupGameEndConfirmPanel.Get()); }
void UIManager::HideFail() { UIUtil::Hide(PopupGameFailPanel.Get()); }
void UIManager::HideNoobGuide() { UIUtil::Hide(PopupNoobGuidePanel.Get()); }
void UIManager::HideSetUpLoading() { UIUtil::Hide(PopupNewLoadingPanel.Get()); }
void UIManager::HideSetting() { UIUtil::Hide(SettingBtn.Get()); }

void UIManager::SwitchFullLoading() {
  if (sph::GameObject* cover = fullLoading.Get()) cover->SetActive(!cover->activeSelf());
}

void UIManager::RefreshGoldTxt() {
  // The label is set from the saved gold, so a caller that changes the amount has to write GOLD
  // before calling this.
  if (CoinsManager* coins = CoinsManager::instance.Get()) coins->SetCoins(sph::Prefs::GetInt(PrefKeys::GOLD, 0));
}

sph::Button* UIManager::GameEndButton(std::string_view name) const {
  sph::GameObject* page = PopupGameEndConfirmPanel.Get();
  if (!page) return nullptr;
  // Looked up by object name on each call and never cached. Renaming a button object in the scene
  // makes this return null, and SetGameEndButtonsInteractable() then passes over that button
  // without a message.
  sph::Transform* t = page->transform()->FindDeep(std::string(name));
  return t ? t->gameObject()->GetComponent<sph::Button>() : nullptr;
}

sph::Button* UIManager::GameEndRewardBtn() const { return GameEndButton("btnReward"); }
sph::Button* UIManager::GameEndNextBtn() const { return GameEndButton("btnNext"); }
sph::Button* UIManager::GameEndTryAgainBtn() const { return GameEndButton("btnTryAgain"); }

// "Try again" goes with the other two: tapped while a payment is counted up
// it would pay the plain gold a second time and still advance.
void UIManager::SetGameEndButtonsInteractable(bool on) {
  if (sph::Button* b = GameEndRewardBtn()) b->SetInteractable(on);
  if (sph::Button* b = GameEndNextBtn()) b->SetInteractable(on);
  if (sph::Button* b = GameEndTryAgainBtn()) b->SetInteractable(on);
}

void UIManager::ShowDialog(std::string_view title, std::string_view content, Action yes, Action no) {
  UIUtil::ShowDialogPanelOld(PopupDialog.Get(), title, content, std::move(yes), std::move(no), false);
}

void UIManager::ShowExitDialog(std::string_view title, std::string_view content, Action yes, Action no) {
  UIUtil::ShowDialog(PopupExitDialog.Get(), title, content, std::move(yes), std::move(no));
}

void UIManager::ShowLoadingOld(Action callback, Action callbackTimeout, float timeout) {
  sph::GameObject* page = PopupLoadingPanel.Get();
  if (!page) return;
  UIUtil::Show(page);
  if (auto* loading = page->GetComponent<PageLoading>())
    loading->ShowLoading(std::move(callback), std::move(callbackTimeout), timeout);
  else
    sph::Log::Error("UIManager: PopupLoadingPanel has no PageLoading");
}

void UIManager::HideLoading() { UIUtil::Hide(PopupLoadingPanel.Get()); }

void UIManager::ShowLoading(std::string_view title, Action timeoutCallback, sph::Component* timerOwner,
                            float timeout) {
  // The cast drops the fraction, so a timeout of 2.9 runs as 2 seconds.
  UIUtil::ShowLoading(PopupLoadingPanel.Get(), title, std::move(timeoutCallback), static_cast<int>(timeout),
                      timerOwner);
}

void UIManager::ShowGameEndAfterRating() {
  UIUtil::Show(PopupGameEndConfirmPanel.Get());
  SetGameEndButtonsInteractable(true);
}

// The result page waits behind the rating panel: both callbacks end in ShowGameEndAfterRating(),
// so it appears whichever way the player leaves.
void UIManager::ShowRoteUs() {
  UIUtil::Show(RateUsPanel.Get());
  RateUs* rate = RateUs::Instance.Get();
  if (!rate) {
    // Without the panel the player must not be left without the result page.
    sph::Log::Error("UIManager: RateUsPanel has no RateUs; showing the result page");
    UIUtil::Hide(RateUsPanel.Get());
    ShowGameEndAfterRating();
    return;
  }
  // The callbacks run later, when this manager or the panel may be destroyed, so they hold checked
  // handles and test them instead of keeping raw pointers.
  sph::Ref<UIManager> self(this);
  sph::Ref<RateUs> panel(rate);
  auto closed = [self, panel] {
    if (GameFirebase::instance && panel) GameFirebase::instance->ReportRateUs(panel->maxStar);
    if (self) self->ShowGameEndAfterRating();
  };
  // Unlike the close path, this one also saves the star count under RATE. A panel that is gone by
  // then counts as 0 stars.
  auto open = [self, panel] {
    const int stars = panel ? panel->maxStar : 0;
    if (GameFirebase::instance) GameFirebase::instance->ReportRateUs(stars);
    sph::Prefs::SetInt(PrefKeys::RATE, stars);
    if (self) self->ShowGameEndAfterRating();
  };
  rate->ShowPanel(std::move(closed), std::move(open));
}

void UIManager::setLevelUI(int level) {
  // Levels count from 1 on screen, so 0 or a negative value is drawn as level 1.
  const int L = std::max(1, level);
  if (levelMinUI) levelMinUI->text = std::to_string(L);
  if (NextLevelUI) NextLevelUI->text = std::to_string(L + 1);
  sph::GameObject* row = LevelSectionPanel.Get();
  if (!row) return;
  UIUtil::Show(row);

  // The division rounds down to the row holding L. For L = 7, (7 - 1) / 5 = 1, so the row starts
  // at 1 * 5 + 1 = 6 and covers 6 to 10. L = 5 gives 0 and starts at 1; subtracting 1 first is
  // what keeps level 5 at the end of its own row.
  const int first = (L - 1) / LEVELS_PER_ROW * LEVELS_PER_ROW + 1;
  sph::Transform* rowT = row->transform();
  // A row with fewer children than LEVELS_PER_ROW fills just those it has; extra children are left
  // untouched.
  const int nodes = std::min(LEVELS_PER_ROW, static_cast<int>(rowT->ChildCount()));
  for (int i = 0; i < nodes; ++i) {
    sph::GameObject* node = rowT->GetChild(i)->gameObject();
    const int nodeLevel = first + i;
    const bool current = nodeLevel == L;
    // With L = 7, node 6 gets the done look, 7 the current one and 8 to 10 the not-reached one.
    if (auto* image = node->GetComponent<sph::Image>())
      image->sprite = nodeLevel < L ? levelDone : current ? levelCurrent : levelNotReach;
    // Both sizes are written on each call, so a node that was current earlier shrinks back to the
    // normal size.
    if (auto* rt = sph::RectTransformOf(node))
      rt->SetSizeDelta(current ? glm::vec2(CURRENT_NODE_WIDTH, CURRENT_NODE_HEIGHT) : glm::vec2(NODE_WIDTH, NODE_HEIGHT));
    if (auto* label = node->GetComponentInChildren<sph::Text>(true)) {
      label->resizeTextMaxSize = current ? CURRENT_NODE_MAX_FONT : NODE_MAX_FONT;
      label->text = std::to_string(nodeLevel);
    }
  }
}
