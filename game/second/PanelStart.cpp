/*
 * Wires the start and store buttons to the scene's UI at the first activation; bound_ keeps a
 * later showing from adding the listeners again. SecondUIManager is looked up at each click, not
 * when binding.
 */
#include "second/PanelStart.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "second/SecondUIManager.h"

namespace {

void AddClick(sph::GameObject* go, std::function<void()> action) {
  if (auto* button = go ? go->GetComponent<sph::Button>() : nullptr) button->onClick.AddListener(std::move(action));
}

}  // namespace

void PanelStart::OnEnable() {
  if (bound_) return;
  bound_ = true;
  AddClick(btnStart.Get(), [] {
    if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->ClickedStart();
  });
  AddClick(btnShop.Get(), [] {
    if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(ui->panelShop.Get());
  });
}
