/*
 * Turns the finish value of the current ball into stored gold, through a wheel page or a box page,
 * and mirrors the stored amount in a label. Both pages end in Pay, whose flag admits the first
 * caller and turns later ones away. The wheel pays from its callbacks, so other calls may come
 * between opening and paying; the flag is tested again at payment for that reason.
 */
#include "second/SecondRewards.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "economy/Lottery.h"
#include "economy/PageRewardBox.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/ui/Text.h"
#include "second/SecondPlayer.h"

void SecondRewards::Awake() { Instance = this; }

void SecondRewards::Start() {
  EventManager::On(Constants::AD::CALLBACK_NEXT_IN_FINISH_OLD,
                   EventListener(this, "CallbackNextInFinishOld", [this](const EventMessagePtr&) {
                     if (rewardBoxPage) rewardBoxPage->SetActive(false);
                   }));
}

int SecondRewards::FinishGold() {
  SecondPlayer* player = SecondPlayer::Instance.Get();
  // The clamp keeps the index inside the table whatever id the player holds; with no player the
  // first entry is used.
  const int k = player ? std::clamp(player->childBallID, 0, SecondPlayer::LAST_BALL) : 0;
  return SecondPlayer::SCORE_COIN_ARR[static_cast<size_t>(k)];
}

void SecondRewards::Update() {
  // A few times a second is soon enough for a label, and spares the store a read every frame.
  if (sph::Time::frameCount() % REFRESH_FRAMES != 0) return;
  if (sph::Text* label = goldTxt.Get()) {
    std::string gold = std::to_string(sph::Prefs::GetInt(PrefKeys::GOLD, 0));
    // Assigned when the digits differ, so an unchanged amount leaves the label alone.
    if (label->text != gold) label->text = std::move(gold);
  }
}

bool SecondRewards::Pay(int amount) {
  if (paid_) return false;
  paid_ = true;
  const int gold = sph::Prefs::GetInt(PrefKeys::GOLD, 0) + amount;
  sph::Prefs::SetInt(PrefKeys::GOLD, gold);
  CloseOffers();
  return true;
}

void SecondRewards::CloseOffers() {
  if (btnLottery) btnLottery->SetActive(false);
  if (btnRewardBox) btnRewardBox->SetActive(false);
}

void SecondRewards::OpenLottery() {
  sph::GameObject* page = lotteryPage.Get();
  Lottery* wheel = page ? page->GetComponentInChildren<Lottery>(true) : nullptr;
  if (!wheel || paid_) return;
  page->SetActive(true);
  wheel->finishGold = &SecondRewards::FinishGold;
  // The callbacks hold handles, not pointers, since a scene change can destroy these objects
  // before a choice is made; a dead handle reads empty and nothing is paid.
  sph::Ref<SecondRewards> self(this);
  sph::Ref<sph::GameObject> shown(page);
  sph::Ref<Lottery> w(wheel);
  auto close = [shown] {
    if (shown) shown->SetActive(false);
  };
  wheel->ShowPanel(
      [self, w, close] {
        if (self && w) self->Pay(w->GetNoAdGold());
        close();
      },
      [self, w, close] {
        if (self && w) self->Pay(w->GetRewardGold());
        close();
      });
  if (sph::GameObject* arrow = wheel->arrow.Get()) {
    // The sweep starts again with every showing.
    arrow->SetActive(false);
    arrow->SetActive(true);
  }
}

void SecondRewards::OpenRewardBox() {
  if (rewardBoxPage && !paid_) rewardBoxPage->SetActive(true);
}

void SecondRewards::OpenBox() {
  sph::GameObject* page = rewardBoxPage.Get();
  auto* box = page ? page->GetComponent<PageRewardBox>() : nullptr;
  if (!box) return;
  box->ShowNewBox();
  Pay(FinishGold());
}
