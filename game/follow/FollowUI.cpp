/*
 * Carries out the follow controller's requests for screen changes by showing, hiding or flipping
 * page objects and handing data to the components on them. Answers travel back two ways: as events
 * through EventManager for the fail dialogs, or through callbacks the caller passes in. Where an
 * operation needs a page's component and finds none, it goes without that part. Gold is read from
 * the prefs for display and not written here.
 */
#include "follow/FollowUI.h"

#include <glm/glm.hpp>

#include "core/CoroutineUtil.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "economy/CoinsManager.h"
#include "follow/FollowPlayer.h"
#include "follow/PageFinish.h"
#include "follow/PageFinishOld.h"
#include "follow/PageStore.h"
#include "follow/PanelCoin.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "runner/ParticleManager.h"
#include "runner/SoundManager.h"
#include "screens/PageLoading.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

void Publish(Constants::AD event) {
  EventManager::Emit(event);
}

void SetTappable(const sph::Ref<sph::GameObject>& button, bool on) {
  if (!button) return;
  if (auto* b = button->GetComponent<sph::Button>()) b->SetInteractable(on);
}

}  // namespace

// The result depends on the present state, so a second call undoes the first; callers must keep
// their calls paired.
void FollowUI::Flip(const sph::Ref<sph::GameObject>& page) {
  if (page) page->SetActive(!page->activeSelf());
}

void FollowUI::SwitchPageMain() { Flip(pageMain); }
void FollowUI::SwitchPanelHead() { Flip(panelHead); }
void FollowUI::SwitchPagePlaying() { Flip(panelPlaying); }
void FollowUI::SwitchPageCoin() { Flip(pageCoinOld); }
void FollowUI::SwitchFullLoading() { Flip(fullLoading); }
void FollowUI::ShowPageGuide() { Flip(pageGuide); }
void FollowUI::ShowPageStartLoading() { Flip(pageStartLoading); }

void FollowUI::SwitchPanelShop() {
  Flip(pageShop);
  if (SoundManager* s = SoundManager::Instance.Get()) s->PlayTap();
}

void FollowUI::ShowFailOld() {
  UIUtil::ShowDialogPanelOld(
      pageFailOld.Get(), N_("Fail"), N_("Watch ad to skip level"), [] { Publish(Constants::AD::CLICKED_SKIP_IN_FAIL_DIALOG); },
      [] { Publish(Constants::AD::CLICKED_RETRY_IN_FAIL_DIALOG); }, false);
}

// Emits the same two events as ShowFailOld, so a listener cannot tell from them which dialog was
// answered.
void FollowUI::ShowFailErrorOld() {
  UIUtil::ShowDialogPanelOld(
      pageFailOld.Get(), N_("Loading ads faild"), N_("Do you wanna continue?"),
      [] { Publish(Constants::AD::CLICKED_SKIP_IN_FAIL_DIALOG); },
      [] { Publish(Constants::AD::CLICKED_RETRY_IN_FAIL_DIALOG); }, false);
}

// Takes the answers as callbacks instead of events, leaving the meaning of yes and no to the
// caller.
void FollowUI::ShowLoadingTimeout(Action yes, Action no) {
  UIUtil::ShowDialogPanelOld(pageFailOld.Get(), N_("Loading ads timeoutout"), N_("Do you wanna continue?"), std::move(yes),
                             std::move(no), false);
}

void FollowUI::ShowErrorDialog(Action yes, Action no) {
  UIUtil::ShowDialogPanelOld(pageFailOld.Get(), N_("Show ads error"), N_("Do you wanna try again?"), std::move(yes),
                             std::move(no), false);
}

// Opens no dialog: the skip event goes out at once.
void FollowUI::ShowFailSuccessOld() { Publish(Constants::AD::CLICKED_SKIP_IN_FAIL_SUCCESS_DIALOG); }

// Since the dialogs share this page, it closes whichever one is open.
void FollowUI::HideFailOld() { UIUtil::Hide(pageFailOld.Get()); }

void FollowUI::ShowLoadingOn(const sph::Ref<sph::GameObject>& page, Action poll, Action onTimeout, float timeout) {
  // With no page, or no PageLoading on it, nothing is shown and neither callback is called, so a
  // caller must not count on onTimeout.
  if (!page) return;
  auto* loading = page->GetComponent<PageLoading>();
  if (!loading) return;
  // Re-armed while shown: hide it disarmed first, so the earlier wait ends
  // without its time-out call.
  if (page->activeSelf()) loading->HideLoading();
  loading->ShowLoading(std::move(poll), std::move(onTimeout), timeout);
  UIUtil::Show(page.Get());
}

void FollowUI::HideLoadingOn(const sph::Ref<sph::GameObject>& page) {
  if (!page || !page->activeSelf()) return;
  if (auto* loading = page->GetComponent<PageLoading>()) loading->HideLoading();
}

void FollowUI::ShowLoadingOld(Action poll, Action onTimeout, float timeout) {
  ShowLoadingOn(pageLoadingOld, std::move(poll), std::move(onTimeout), timeout);
}
void FollowUI::HideLoadingOld() { HideLoadingOn(pageLoadingOld); }
void FollowUI::ShowLoading(Action poll, Action onTimeout, float timeout) {
  ShowLoadingOn(pageLoading, std::move(poll), std::move(onTimeout), timeout);
}
void FollowUI::HideLoading() { HideLoadingOn(pageLoading); }

void FollowUI::ShowFinishOld() {
  UIUtil::Show(pageFinishOld.Get());
  FollowPlayer* p = FollowPlayer::instance.Get();
  sph::GameObject* ball = p ? p->CurrentBall() : nullptr;
  // The effect needs the shown ball's position, so it is left out when there is no player or ball;
  // the page opens regardless.
  if (ParticleManager* fx = ParticleManager::Instance.Get(); fx && ball) {
    const glm::vec3 at = ball->transform()->Position();
    fx->PlayGameEnd(at.x, at.y, at.z);
  }
}

void FollowUI::HideFinishOld() { UIUtil::Hide(pageFinishOld.Get()); }

// The buttons are not deactivated; they merely stop reacting to taps.
void FollowUI::HideFinishBtnGroup() {
  PageFinishOld* page = pageFinishOld ? pageFinishOld->GetComponent<PageFinishOld>() : nullptr;
  if (!page) return;
  SetTappable(page->btnNext, false);
  SetTappable(page->btnTryAgain, false);
  SetTappable(page->btnReward, false);
}

void FollowUI::ShowFinishBtnGroup() {
  PageFinishOld* page = pageFinishOld ? pageFinishOld->GetComponent<PageFinishOld>() : nullptr;
  if (!page) return;
  SetTappable(page->btnNext, true);
  SetTappable(page->btnReward, true);
}

void FollowUI::ShowCoinAnim(int amount, Action done) {
  PageFinishOld* page = pageFinishOld ? pageFinishOld->GetComponent<PageFinishOld>() : nullptr;
  if (page) page->ShowPaid(amount);
  CoinsManager* coins = CoinsManager::instance.Get();
  // Without a coin display the chain goes on at once, so a caller waiting for done is not left
  // hanging.
  if (!coins) {
    if (done) done();
    return;
  }
  if (page && page->btnReward) coins->AddCoins(page->btnReward->transform()->Position(), amount);
  // The count starts at the stored gold, so a payment has to be stored after this call: with 120
  // stored and 40 paid it starts at 120, but had the payment been saved first it would start at
  // 160.
  coins->CoinShow(sph::Prefs::GetInt(PrefKeys::GOLD, 0), static_cast<float>(amount), std::move(done));
}

void FollowUI::SetHeadCoin(int coins) {
  PanelCoin* head = panelHead ? panelHead->GetComponent<PanelCoin>() : nullptr;
  const int gold = sph::Prefs::GetInt(PrefKeys::GOLD, 0);
  // The same order holds for the head panel: 120 stored and 40 coins run from 120 to 160.
  if (head) head->CoinShow(gold, gold + coins);
}

void FollowUI::ShowGold(int gold) {
  // gold is copied into the closure, while the coins manager is looked up when the delay ends, so
  // one that is gone by then is skipped.
  StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [gold] {
        if (CoinsManager* coins = CoinsManager::instance.Get()) coins->SetCoins(gold);
      },
      GOLD_SHOW_DELAY));
}

void FollowUI::ShowCompletedOld() { UIUtil::Show(pageCompletedOld.Get()); }
void FollowUI::HideCompletedOld() { UIUtil::Hide(pageCompletedOld.Get()); }

// Without a shop page or its PageStore the request is dropped.
void FollowUI::UnlockInShop() {
  if (PageStore* store = pageShop ? pageShop->GetComponent<PageStore>() : nullptr) store->UnlockRandom();
}

void FollowUI::RewardAdShop(bool earned) {
  if (PageStore* store = pageShop ? pageShop->GetComponent<PageStore>() : nullptr) store->ShowReward(earned);
}

void FollowUI::CompletedDone() {
  if (PageFinish* finish = pageFinish ? pageFinish->GetComponent<PageFinish>() : nullptr) finish->ShowFinish();
}

// The ad's result is passed on either way, so PageFinish has to handle an ad that earned nothing.
void FollowUI::RewardAdDone(bool earned) {
  if (PageFinish* finish = pageFinish ? pageFinish->GetComponent<PageFinish>() : nullptr) finish->ShowReward(earned);
}
