/*
 * Keeps the shop's state in the stored settings and draws it onto sprites and labels, which the
 * tap handlers read back to decide what a tap means. ListShow must therefore follow a change to
 * the owned list or the item in use. RandomUnlockBtn checks the gold and collects the locked
 * items, UnlockRun leaves its last item in lastTransform, and FinishUnlock stores and charges for
 * it. isRandoming is held throughout and turns away tab changes and second runs. RewardAdBtn opens
 * the loading popup, and Update presses the button again once an ad is ready.
 */
#include "economy/Shop.h"

#include <algorithm>
#include <charconv>

#include "ads/FollowGameAd.h"
#include "analytics/GameFirebase.h"
#include "core/PrefKeys.h"
#include "economy/CoinHelper.h"
#include "economy/CoinsManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "runner/GameManager.h"
#include "screens/UIManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

GameFirebase* Reports() { return GameFirebase::instance.Get(); }

// The whole-number text of a label; 0 for anything else.
int Number(std::string_view text) {
  // Parsing stops at the first character that is not part of the number, and v stays 0 when no
  // number leads the text or it does not fit an int.
  int v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

void Toast(std::string message) { sph::Toast::Show(std::move(message), sph::ToastPosition::MIDDLE); }

sph::Image* ImageOf(sph::GameObject* o) { return o ? o->GetComponent<sph::Image>() : nullptr; }

std::string SpriteOf(sph::GameObject* item) {
  sph::Image* img = ImageOf(item);
  return img ? img->sprite : std::string();
}

void SetSprite(sph::GameObject* item, const std::string& sprite) {
  if (sph::Image* img = ImageOf(item)) img->sprite = sprite;
}

// The pressed look of an item's button; empty for none.
void SetPressedLook(sph::GameObject* item, const std::string& sprite) {
  // The item itself must not be null here or in ItemPart; ListShow skips empty entries before
  // calling either.
  if (auto* b = item->GetComponent<sph::Button>()) {
    b->transition = sph::Selectable::Transition::SPRITE_SWAP;
    b->spriteState.pressedSprite = sprite;
  }
}

// Child 0 of an item is its preview, child 1 its check mark.
sph::GameObject* ItemPart(sph::GameObject* item, int child) {
  sph::Transform* t = item->transform();
  return t->ChildCount() > child ? t->GetChild(child)->gameObject() : nullptr;
}

void ShowPart(sph::GameObject* item, int child, bool on) {
  if (sph::GameObject* part = ItemPart(item, child)) on ? UIUtil::Show(part) : UIUtil::Hide(part);
}

constexpr int PREVIEW = 0, CHECK = 1;

bool Contains(const std::vector<std::string>& list, int i) {
  return std::find(list.begin(), list.end(), std::to_string(i)) != list.end();
}

FollowGameAd* Ads() { return FollowGameAd::instance.Get(); }

sph::GameObject* LoadingPopup() {
  UIManager* ui = UIManager::Instance.Get();
  return ui ? ui->PopupRewardLoadingInShopPanel.Get() : nullptr;
}

bool Shown(sph::GameObject* o) { return o && o->activeSelf(); }

}  // namespace

void Shop::Awake() { Instance = this; }

// Splits at the commas, keeping the stored order: "0,5" gives "0" and "5". Empty text first yields
// one empty entry, which is then turned into "0", so the result has at least one entry and its
// size can serve as the index of the next price.
std::vector<std::string> Shop::OwnedList(int tab) {
  const std::string text = sph::Prefs::GetString(PrefKeys::ShopKey(tab), "");
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    out.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (out.size() == 1 && out[0].empty()) out[0] = "0";
  return out;
}

ShopPage* Shop::PageOf(int tab) {
  if (tab < 1 || tab > static_cast<int>(pages.size())) return nullptr;
  return &pages[static_cast<size_t>(tab - 1)];
}

void Shop::InitShop() {
  isRandoming = false;
  currentIndex = 1;
  SelectTab(0);

  if (FollowGameAd* ads = Ads(); ads && ads->IsRewardAdShopLoaded()) {
    for (ShopPage& p : pages) {
      SetSprite(p.rewardBtn.Get(), rewardBtnEnableImg);
      UIUtil::Hide(p.rewardMark1.Get());
      UIUtil::Show(p.rewardMark0.Get());
    }
  }
  if (auto* r = Reports()) {
    const GameManager* gm = GameManager::instance.Get();
    // Without a running GameManager the level comes from the settings, or is 1 if none was stored.
    r->ReportPageShopOpen(gm ? gm->level : sph::Prefs::GetInt(PrefKeys::LEVEL, 1));
  }
}

// Tab button `tabButton` selected and its page drawn; the others unselected
// and their pages hidden.
void Shop::SelectTab(int tabButton) {
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    sph::GameObject* tab = tabs[static_cast<size_t>(i)].Get();
    const bool on = i == tabButton;
    if (tab) {
      SetSprite(tab, on ? selectedImg : unselectedImg);
      tab->transform()->SetLocalScale({TAB_WIDTH, on ? SELECTED_TAB_HEIGHT : TAB_HEIGHT, 1.0f});
    }
    // Buttons count from 0 and pages from 1, so button 1 shows page 2. Only the selected page is
    // redrawn; a hidden one keeps its old look until its tab is chosen.
    if (ShopPage* p = PageOf(i + 1)) on ? UIUtil::Show(p->page.Get()) : UIUtil::Hide(p->page.Get());
    if (on) ListShow(i + 1);
  }
}

void Shop::TabTap(int index) {
  // Switching away and back would redraw the page over the highlight of a run in progress.
  if (isRandoming) return;
  currentIndex = index + 1;
  SelectTab(index);
}

void Shop::ListShow(int t) {
  ShopPage* p = PageOf(t);
  if (!p) return;
  const std::vector<std::string> owned = OwnedList(t);
  const int cur = sph::Prefs::GetInt(PrefKeys::ShopCurKey(t), 0);
  const auto priceIt = itemsPrice.find(t);
  const std::vector<int> prices = priceIt != itemsPrice.end() ? priceIt->second : std::vector<int>{};

  // The number of owned items is the index of the next price. On tab 1 with only "0" owned that is
  // prices[1], 2500; with all six owned, 6 < 7 holds and the button is hidden, which also keeps
  // the lookup below in range.
  if (prices.size() < owned.size() + 1) {
    UIUtil::Hide(p->unlockBtn.Get());
  } else {
    UIUtil::Show(p->unlockBtn.Get());
    const int price = prices[owned.size()];
    if (sph::Text* label = p->unlockTxt.Get()) {
      label->text = std::to_string(price);
      const bool short_ = sph::Prefs::GetInt(PrefKeys::GOLD, 0) < price;
      label->color = short_ ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
    }
  }
  if (sph::Text* reward = p->rewardTxt.Get()) reward->text = "+" + std::to_string(RewardGoldShown());

  const std::vector<std::string>& previews = t == PrefKeys::SHOP_TAB_ROAD ? roads : scenes;
  for (int i = 0; i < static_cast<int>(p->items.size()); ++i) {
    sph::GameObject* item = p->items[static_cast<size_t>(i)].Get();
    if (!item) continue;
    if (sph::Image* preview = ImageOf(ItemPart(item, PREVIEW)))
      if (i < static_cast<int>(previews.size())) preview->sprite = previews[static_cast<size_t>(i)];
    // Shown first for all items and hidden again for locked ones, so an item that was locked at
    // the last drawing gets its picture back.
    ShowPart(item, PREVIEW, true);
    if (!Contains(owned, i)) {
      SetSprite(item, shopOffImg);
      ShowPart(item, PREVIEW, false);
      SetPressedLook(item, "");
      ShowPart(item, CHECK, false);
    } else if (i == cur) {
      SetSprite(item, shopUsedImg);
      SetPressedLook(item, "");
      ShowPart(item, CHECK, true);
    } else {
      SetSprite(item, shopOnImg);
      SetPressedLook(item, shopOnImgTap);
      ShowPart(item, CHECK, false);
    }
  }
}

// Turns the key into a tab and an item, then acts on the sprite the item shows: the owned look
// applies it, the locked look gives a hint, and the in-use look does nothing. A key without "_" or
// outside the grid is ignored.
void Shop::ImgTap(std::string_view sepsIndex) {
  const size_t sep = sepsIndex.find('_');
  if (sep == std::string_view::npos) return;
  const int t = Number(sepsIndex.substr(0, sep));
  const int i = Number(sepsIndex.substr(sep + 1));
  ShopPage* p = PageOf(t);
  if (!p || i < 0 || i >= static_cast<int>(p->items.size())) return;
  const std::string shown = SpriteOf(p->items[static_cast<size_t>(i)].Get());

  if (shown == shopOnImg) {
    // The item being unlocked shows the owned look while it flashes; it is
    // not bought until the run ends, so only an item in the owned list applies.
    if (!Contains(OwnedList(t), i)) return;
    // Stored before ListShow, which reads this setting to place the check mark.
    sph::Prefs::SetInt(PrefKeys::ShopCurKey(t), i);
    ListShow(t);
    GameManager* gm = GameManager::instance.Get();
    if (t == PrefKeys::SHOP_TAB_SCENE_STYLE) {
      if (auto* r = Reports(); r && sendsReports) r->ReportPageShopClickItemSceneAction(i + 1);
      if (gm) gm->SwitchSceneStyle(i, false);
    } else {
      if (auto* r = Reports(); r && sendsReports) r->ReportPageShopClickItemRoadAction(i + 1);
      if (gm) gm->SwitchRoadTexture(i, false);
    }
  } else if (shown == shopOffImg) {
    sph::Toast::Show(N_("Tap random unlock button"), toastPosition);
  }
}

// Checks that a run can start and hands it the locked items. The price is compared with the gold
// here but not deducted; FinishUnlock does that at the end.
void Shop::RandomUnlockBtn(int t) {
  if (isRandoming) return;
  ShopPage* p = PageOf(t);
  if (!p) return;
  // Once set, the flag has to be cleared on each early way out below, or the shop would refuse
  // further unlocks and tab changes.
  isRandoming = true;
  const int price = p->unlockTxt ? Number(p->unlockTxt->text) : 0;
  if (sph::Prefs::GetInt(PrefKeys::GOLD, 0) < price) {
    sph::Toast::Show(sph::Message::Plural("You need {0} coin", "You need {0} coins", static_cast<uint64_t>(std::max(price, 0)),
                                          {std::to_string(price)}),
                     toastPosition);
    isRandoming = false;
    return;
  }
  std::vector<sph::Ref<sph::GameObject>> locked;
  // Grid order is kept, and it decides the outcome: with items 1 to 5 locked, the run ends on item
  // 5, and the next one on item 4.
  for (auto& item : p->items)
    if (item && SpriteOf(item.Get()) == shopOffImg) locked.push_back(item);
  if (locked.empty()) {  // everything owned: the button is hidden, nothing to run over
    isRandoming = false;
    return;
  }
  if (auto* r = Reports(); r && sendsReports) r->ReportPageShopClickUnlockAction(t == PrefKeys::SHOP_TAB_ROAD ? "road" : "scene");
  coroIndex = 0;
  lastTransform = {};
  StartCoroutine(UnlockRun(t, std::move(locked)));
}

sph::Routine Shop::UnlockRun(int t, std::vector<sph::Ref<sph::GameObject>> locked) {
  // Steps are timed from the run's start, so a wait that ends a frame late
  // does not push every later step back.
  double due = sph::Time::time();
  const auto stepOf = [&due](double seconds) {
    // If a wait ends 0.02 s late, the next one is 0.02 s shorter, since it is measured up to the
    // planned moment rather than from now.
    due += seconds;
    return sph::WaitSeconds(due - sph::Time::time());
  };
  double stepTime = 0.1;
  while (true) {
    coroIndex += 1;
    for (auto& item : locked) {
      SetSprite(item.Get(), shopWhiteImg);
      co_await stepOf(stepTime);
      SetSprite(item.Get(), shopOffImg);
      lastTransform = item;
    }
    // Tested before the step time changes, so the passes use 0.1, 0.1, 0.2 and 0.3 s. Five locked
    // items take 5 × 0.7 = 3.5 s before the flashing starts.
    if (coroIndex == RUN_PASSES) break;
    stepTime = coroIndex * 0.1;
  }
  sph::GameObject* chosen = lastTransform.Get();
  for (int flash = 0; flash < 4; ++flash) {
    // Even steps show the owned look and odd ones the locked look, so the fourth flash ends on
    // locked and the line after the loop sets the owned look once more.
    SetSprite(chosen, flash % 2 == 0 ? shopOnImg : shopOffImg);
    co_await stepOf(FLASH_SECONDS);
  }
  SetSprite(chosen, shopOnImg);
  FinishUnlock(t);
}

void Shop::FinishUnlock(int t) {
  ShopPage* p = PageOf(t);
  sph::GameObject* chosen = lastTransform.Get();
  // Without a page or a chosen item nothing is stored or charged, but the flag is still released.
  if (!p || !chosen) {
    isRandoming = false;
    return;
  }
  int position = 0;
  for (int i = 0; i < static_cast<int>(p->items.size()); ++i)
    if (p->items[static_cast<size_t>(i)].Get() == chosen) position = i;
  SetPressedLook(chosen, shopOnImgTap);
  ShowPart(chosen, PREVIEW, true);

  std::vector<std::string> owned = OwnedList(t);
  // Appended rather than sorted in: "0" with item 5 unlocked becomes "0,5", and the longer list
  // moves the shop on to the next price.
  owned.push_back(std::to_string(position));
  std::string joined;
  for (size_t i = 0; i < owned.size(); ++i) joined += (i ? "," : "") + owned[i];
  sph::Prefs::SetString(PrefKeys::ShopKey(t), joined);
  isRandoming = false;

  // The label still shows the price the run was started for. It must be read before ListShow,
  // which replaces it with the next one.
  const int price = p->unlockTxt ? Number(p->unlockTxt->text) : 0;
  sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) - price);
  if (UIManager* ui = UIManager::Instance.Get()) ui->RefreshGoldTxt();
  ListShow(t);
}

void Shop::RewardAdBtn() {
  FollowGameAd* ads = Ads();
  sph::GameObject* popup = LoadingPopup();
  // With no ad ready, the tap only opens the popup; Update calls this method again when the ad has
  // loaded.
  if (ads && !ads->IsRewardAdShopLoaded() && !Shown(popup)) {
    UIUtil::Show(popup);
    return;
  }
  if (isRandoming) {
    Toast(N_("Randoming, Wait a few seconds."));
    return;
  }
  if (auto* r = Reports()) r->ReportPageShopClickRewardAction();
  if (!ads) return;
  sph::Ref<Shop> self(this);
  ads->ShowRewardAdShop([self](bool success) {
    // Gold is paid only on success, and only if the shop still exists when the ad reports back.
    if (success && self) self->PayReward();
  });
}

void Shop::PayReward() {
  if (auto* r = Reports()) r->ReportWatchAdPlusGoldInShop(plusGold);
  // The old amount is kept for the count-up: with 250 gold, 350 is stored and CoinShow gets 250
  // and 100. Storing comes first, so the gold is paid even where there is no CoinsManager to
  // animate it.
  const int old = sph::Prefs::GetInt(PrefKeys::GOLD, 0);
  sph::Prefs::SetInt(PrefKeys::GOLD, old + plusGold);
  CoinsManager* coins = CoinsManager::instance.Get();
  if (!coins) return;
  glm::vec3 from(0.0f);
  if (!tabs.empty() && tabs[0]) from = tabs[0]->transform()->Position();
  coins->AddCoins(from, plusGold);
  coins->CoinShow(old, static_cast<float>(plusGold), [] {});
}

void Shop::ShowRewardGoldAnimation() {
  ShopPage* p = PageOf(currentIndex);
  CoinHelper* helper = CoinHelper::instance.Get();
  if (p && p->rewardBtn && helper) helper->ClickBtn(p->rewardBtn->transform()->Position());
}

void Shop::Update() {
  const float dt = sph::Time::deltaTime();
  sph::GameObject* popup = LoadingPopup();
  checkRewardAdDeltaTime += dt;
  // Counted on each update, not just on polls, so the time-out measures visible time. It is
  // compared only on a poll, so the popup can stay slightly longer than the limit.
  if (Shown(popup)) rewardAdTimeoutCounter += dt;
  if (checkRewardAdDeltaTime <= CHECK_SECONDS || !gameObject()->activeInHierarchy()) return;
  checkRewardAdDeltaTime = 0.0f;
  FollowGameAd* ads = Ads();
  if (ads && ads->IsRewardAdShopLoaded() && Shown(popup)) {
    // Hidden before the button is pressed again, so the time-out check below finds no popup and
    // shows no message for an ad that did load.
    UIUtil::Hide(popup);
    RewardAdBtn();
  }
  if (Shown(popup) && rewardAdTimeoutCounter > rewardAdTimeout) {
    rewardAdTimeoutCounter = 0.0f;
    UIUtil::Hide(popup);
    Toast(N_("Loading ads timeout"));
  }
}
