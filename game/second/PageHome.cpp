/*
 * Binds the home page's buttons once and routes their clicks, panels through SecondUIManager and
 * the start of play through EventManager.
 */
#include "second/PageHome.h"

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "screens/UIUtil.h"
#include "second/SecondUIManager.h"

void PageHome::OnEnable() {
  if (bound_) return;
  bound_ = true;
  sph::Ref<sph::GameObject> page(gameObject());
  UIUtil::AttachListener(btnStart.Get(), [page] {
    if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(page.Get());
    // Sent after the page is switched, and also when there is no SecondUIManager.
    EventManager::Emit(SecondUIManager::ON_PLAYING_EVENT);
  });
  UIUtil::AttachListener(btnShop.Get(), [] {
    if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(ui->pageShop.Get());
  });
}
