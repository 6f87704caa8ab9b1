/*
 * Binds the page's own buttons to the inherited shop logic and replaces the steps that differ
 * here. The first OnEnable runs InitShop, which draws tab 1 and attaches the tab, unlock, reward
 * and close handlers. ListShow lets the base class draw a tab, then binds that tab's items to
 * ImgTap.
 */
#include "economy/PageShop.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/ui/Toast.h"
#include "screens/UIUtil.h"
#include "second/SecondUIManager.h"

PageShop::PageShop() {
  sendsReports = false;
  toastPosition = sph::ToastPosition::BOTTOM;
}

void PageShop::OnEnable() {
  // The flag lives as long as the page, so showing it again neither resets the selected tab nor
  // attaches these listeners twice.
  if (initialised_) return;
  initialised_ = true;
  InitShop();
}

void PageShop::InitShop() {
  isRandoming = false;
  currentIndex = 1;
  SelectTab(0);
  sph::Ref<PageShop> self(this);
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    UIUtil::AttachListener(tabs[static_cast<size_t>(i)].Get(), [self, i] {
      if (self) self->TabTap(i);
    });
  for (int tab = 1; tab <= static_cast<int>(pages.size()); ++tab) {
    const ShopPage& p = pages[static_cast<size_t>(tab - 1)];
    UIUtil::AttachListener(p.unlockBtn.Get(), [self, tab] {
      if (self) self->RandomUnlockBtn(tab);
    });
    UIUtil::AttachListener(p.rewardBtn.Get(), [self] {
      if (self) self->RewardAdBtn();
    });
  }
  UIUtil::AttachListener(closeBtn.Get(), [self] {
    if (self) self->CloseBtn();
  });
}

void PageShop::ListShow(int index) {
  Shop::ListShow(index);
  if (index < 1 || index > static_cast<int>(pages.size())) return;
  sph::Ref<PageShop> self(this);
  const ShopPage& p = pages[static_cast<size_t>(index - 1)];
  for (int i = 0; i < static_cast<int>(p.items.size()); ++i) {
    // ImgTap splits this key again: item 3 of tab 1 gives "1_3".
    const std::string key = std::to_string(index) + "_" + std::to_string(i);
    UIUtil::AttachListener(p.items[static_cast<size_t>(i)].Get(), [self, key] {
      if (self) self->ImgTap(key);
    });
  }
  UIUtil::LogInfoDev("PageShop ListShow: tab {0}", {std::to_string(index)});
}

void PageShop::RewardAdBtn() {
  SecondUIManager* ui = SecondUIManager::Instance.Get();
  UIUtil::ShowDialogPanel(ui ? ui->panelDialog.Get() : nullptr, "", REWARD_TEXT,
                          [] { UIUtil::LogInfo(REWARD_YES_LOG); }, nullptr, true);
}

void PageShop::CloseBtn() {
  if (isRandoming) {
    sph::Toast::Show(std::string(RANDOMING_TOAST));
    return;
  }
  if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(gameObject());
}
