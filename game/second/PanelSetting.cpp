#include "second/PanelSetting.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "second/SecondUIManager.h"

void PanelSetting::OnEnable() {
  if (bound_) return;
  bound_ = true;
  auto* button = btnClose ? btnClose->GetComponent<sph::Button>() : nullptr;
  if (!button) return;
  sph::Ref<sph::GameObject> panel(gameObject());
  button->onClick.AddListener([panel] {
    if (SecondUIManager* ui = SecondUIManager::Instance.Get()) ui->SwitchPanel(panel.Get());
  });
}
