/*
 * Keeps the ball store's grid, preview and buttons in step with the stored gold, selection and
 * owned list. Awake loads the owned list and paints the items; OnEnable wires the buttons and
 * refreshes the prices. UnlockRandom takes the price and starts UnlockRun, which flashes the
 * locked items and hands over to FinishUnlock to record the new ball. isUnlocking spans that run
 * and blocks closing, item taps, the reward button and a second unlock. An item's frame sprite
 * doubles as its locked state, so painting and unlocking depend on each other.
 */
#include "follow/PageStore.h"

#include <string>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "follow/ShopItem.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "runner/SoundManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

namespace {

sph::Image* Frame(const sph::Ref<sph::GameObject>& item) { return item ? item->GetComponent<sph::Image>() : nullptr; }

// The picture is the item's first child; reordering the children breaks this lookup.
sph::Image* Picture(const sph::Ref<sph::GameObject>& item) {
  if (!item || item->transform()->ChildCount() == 0) return nullptr;
  return item->transform()->GetChild(0)->gameObject()->GetComponent<sph::Image>();
}

void SetLabelUnder(const sph::Ref<sph::GameObject>& button, const std::string& text) {
  if (!button) return;
  if (auto* t = button->GetComponentInChildren<sph::Text>(true)) t->text = text;
}

void Tap() {
  if (SoundManager* s = SoundManager::Instance.Get()) s->PlayTap();
}

int Gold() { return sph::Prefs::GetInt(PrefKeys::GOLD, 0); }

}  // namespace

void PageStore::Awake() {
  isUnlocking = false;
  if (coins) coins->text = std::to_string(Gold());
  unlockItemsIndex.clear();
  const std::string stored = sph::Prefs::GetString(PrefKeys::SHOP_ITEMS, "");
  size_t from = 0;
  // "0,3" yields "0" and "3". The bound includes the size itself, so an empty text or a trailing
  // comma gives one last empty entry, which is dropped.
  while (from <= stored.size()) {
    const size_t comma = stored.find(',', from);
    const std::string entry = stored.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (!entry.empty()) unlockItemsIndex.push_back(entry);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (OwnsAll()) {
    UIUtil::Hide(btnUnlock.Get());
    UIUtil::Hide(btnUnlockUse.Get());
  }
  // On a first start ball 0 is added in memory and selected. The owned list itself is not stored
  // until an unlock finishes.
  if (unlockItemsIndex.empty()) {
    unlockItemsIndex.push_back("0");
    setSelectItem(0);
    return;
  }
  const std::string current = std::to_string(sph::Prefs::GetInt(PrefKeys::CURRENT_BALL, 0));
  for (const std::string& owned : unlockItemsIndex) {
    const int i = std::atoi(owned.c_str());
    // Stored indices are used to index fixed arrays, so anything outside 0 to 5 is passed over.
    if (i < 0 || i >= ITEM_COUNT) continue;
    if (owned == current) {
      setSelectItem(i);
    } else {
      setUnlockItem(i);
    }
  }
}

void PageStore::OnEnable() {
  isWatchRewardAdSuccess = false;
  sph::Ref<PageStore> self(this);
  UIUtil::AttachListener(btnClose.Get(), [self] {
    if (self && !self->isUnlocking) EventManager::Emit(Constants::EVENT::CLICKED_CLOSE_IN_SHOP);
  });
  UIUtil::AttachListener(btnRewardAd.Get(), [self] {
    if (self && !self->isUnlocking) EventManager::Emit(Constants::EVENT::CLICKED_REWARD_AD_IN_SHOP);
  });
  // Needs no isUnlocking test of its own, because UnlockRandom makes that test.
  UIUtil::AttachListener(btnUnlockUse.Get(), [] { EventManager::Emit(Constants::EVENT::CLICKED_UNLOCK_IN_SHOP); });
  RefreshUnlockButtons();
  SetLabelUnder(btnUnlock, std::to_string(minGold));
  SetLabelUnder(btnUnlockUse, std::to_string(minGold));
  SetLabelUnder(btnRewardAd, " + " + std::to_string(rewardGold));
  const int selected = sph::Prefs::GetInt(PrefKeys::CURRENT_BALL, 0);
  if (selected >= 0 && selected < ITEM_COUNT && balls[static_cast<size_t>(selected)])
    balls[static_cast<size_t>(selected)]->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 0; i < ITEM_COUNT; ++i)
    UIUtil::AttachListener(items[static_cast<size_t>(i)].Get(), [self, i] {
      if (self) self->ItemTap(i);
    });
}

bool PageStore::Owns(int index) const {
  // Ownership is compared as text, so only the plain decimal form matches: "3" counts as ball 3,
  // "03" does not.
  const std::string key = std::to_string(index);
  for (const std::string& owned : unlockItemsIndex)
    if (owned == key) return true;
  return false;
}

// At most one of the two buttons is left showing. At a price of 2500, 2499 gold shows btnUnlock
// and 2500 shows btnUnlockUse; owning everything hides both.
void PageStore::RefreshUnlockButtons() {
  if (OwnsAll()) {
    UIUtil::Hide(btnUnlock.Get());
    UIUtil::Hide(btnUnlockUse.Get());
  } else if (Gold() < minGold) {
    UIUtil::Show(btnUnlock.Get());
    UIUtil::Hide(btnUnlockUse.Get());
  } else {
    UIUtil::Hide(btnUnlock.Get());
    UIUtil::Show(btnUnlockUse.Get());
  }
}

void PageStore::ItemTap(int index) {
  if (isUnlocking) return;
  if (!Owns(index)) {
    sph::Toast::Show(N_("Please tap random unlock button"));
    return;
  }
  // Repainting every owned item first removes the selected frame from the previous choice;
  // setSelectItem then marks only the new one.
  for (const std::string& owned : unlockItemsIndex) {
    const int i = std::atoi(owned.c_str());
    if (i >= 0 && i < ITEM_COUNT) setUnlockItem(i);
  }
  Tap();
  setSelectItem(index);
}

// The index must lie within 0 to ITEM_COUNT - 1, as it goes into the arrays unchecked. The
// selection is stored even when the item has no preview ball.
void PageStore::setSelectItem(int index) {
  sph::Prefs::SetInt(PrefKeys::CURRENT_BALL, index);
  const auto i = static_cast<size_t>(index);
  if (sph::Image* frame = Frame(items[i])) frame->sprite = selectedUnlockBg;
  if (sph::Image* picture = Picture(items[i])) {
    picture->gameObject()->SetActive(true);
    picture->sprite = unlockItems[i];
  }
  // All previews go off first, so at most one ball is visible afterwards.
  for (const auto& ball : balls)
    if (ball) ball->SetActive(false);
  if (!balls[i]) return;
  balls[i]->SetActive(true);
  balls[i]->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The turntable on the parent has to be pointed at the new ball, or it would keep the previous
  // one as its target.
  if (sph::Transform* parent = balls[i]->transform()->Parent())
    if (auto* turntable = parent->gameObject()->GetComponent<ShopItem>()) turntable->targetTransform = balls[i];
}

void PageStore::setUnlockItem(int index) {
  const auto i = static_cast<size_t>(index);
  if (sph::Image* frame = Frame(items[i])) frame->sprite = unlockBg;
  if (sph::Image* picture = Picture(items[i])) {
    picture->gameObject()->SetActive(true);
    picture->sprite = unlockItems[i];
  }
}

void PageStore::UnlockRandom() {
  if (isUnlocking || OwnsAll()) return;
  const int gold = Gold();
  if (gold < minGold) return;
  sph::Prefs::SetInt(PrefKeys::GOLD, gold - minGold);
  if (coins) coins->text = std::to_string(gold - minGold);
  // Has to follow the write to the settings, since it reads the gold back from there.
  RefreshUnlockButtons();
  std::vector<sph::Ref<sph::GameObject>> locked;
  // An item counts as locked only while its frame still carries lockBg. The painting methods
  // replace that sprite, which takes the item out of later runs.
  for (const auto& item : items)
    if (sph::Image* frame = Frame(item); frame && frame->sprite == lockBg) locked.push_back(item);
  Tap();
  colorIndex = 0;
  lastTransform = sph::Ref<sph::GameObject>();
  isUnlocking = true;
  // The routine takes the list by value, so it outlives this call.
  StartCoroutine(UnlockRun(std::move(locked)));
}

sph::Routine PageStore::UnlockRun(std::vector<sph::Ref<sph::GameObject>> locked) {
  // Every step is timed from the run's start, so frames that end a wait late
  // do not add up over the run's forty-odd steps.
  const double start = sph::Time::time();
  double at = 0.0;
  auto wait = [&](double seconds) {
    at += seconds;
    const double due = start + at;
    // The microsecond of slack keeps rounding in the summed times from costing an extra frame.
    return sph::WaitUntil([due] { return sph::Time::time() >= due - 1e-6; });
  };
  // Passes of 0.1, 0.1, 0.2 and 0.3 s per half-step: 1.4 s per locked item.
  double step = 0.1;
  while (true) {
    ++colorIndex;
    for (const auto& item : locked) {
      co_await wait(step);
      if (sph::Image* f = Frame(item)) f->color = GREY;
      co_await wait(step);
      if (sph::Image* f = Frame(item)) f->color = WHITE;
      // After the last pass this is the final entry of the list, the item that gets the closing
      // flashes and is unlocked.
      lastTransform = item;
    }
    // Leaves after the fourth pass. Five locked items take 5 x 1.4 = 7 s, and the two flashes add
    // 1.2 s.
    if (colorIndex == PASSES) break;
    step = static_cast<double>(colorIndex) * 0.1;
  }
  for (int i = 0; i < 2; ++i) {
    co_await wait(FLASH_STEP);
    if (sph::Image* f = Frame(lastTransform)) f->color = GREY;
    co_await wait(FLASH_STEP);
    if (sph::Image* f = Frame(lastTransform)) f->color = WHITE;
  }
  FinishUnlock();
}

void PageStore::FinishUnlock() {
  isUnlocking = false;
  // Still null when no item was locked; nothing is added or saved then.
  if (!lastTransform) return;
  for (int i = 0; i < ITEM_COUNT; ++i) {
    const auto& item = items[static_cast<size_t>(i)];
    // Items are matched by name and the first match wins, so the names in the grid must differ.
    if (!item || item->name() != lastTransform->name()) continue;
    setUnlockItem(i);
    unlockItemsIndex.push_back(std::to_string(i));
    break;
  }
  if (OwnsAll()) {
    UIUtil::Hide(btnUnlock.Get());
    UIUtil::Hide(btnUnlockUse.Get());
  }
  std::string joined;
  // The comma goes before every entry but the first, giving the form Awake splits, such as "0,3".
  for (const std::string& owned : unlockItemsIndex) joined += (joined.empty() ? "" : ",") + owned;
  sph::Prefs::SetString(PrefKeys::SHOP_ITEMS, joined);
}

void PageStore::ShowReward(bool flag) {
  isWatchRewardAdSuccess = flag;
  if (!flag) return;
  const int gold = Gold() + rewardGold;
  sph::Prefs::SetInt(PrefKeys::GOLD, gold);
  if (coins) coins->text = std::to_string(gold);
  // With 1600 gold the reward makes 2600, which covers 2500 and swaps the buttons; 1400 makes 2400
  // and leaves them as they are.
  if (!OwnsAll() && gold >= minGold) {
    UIUtil::Hide(btnUnlock.Get());
    UIUtil::Show(btnUnlockUse.Get());
  }
}
