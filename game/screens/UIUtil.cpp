/*
 * Implements the shared screen helpers on top of activating and deactivating objects. A dialog
 * call finds the dialog component, shows the object afresh, fills in the texts, wraps the two
 * actions so they hide the dialog, and has the component refresh its buttons. A loading call shows
 * the popup afresh and starts a delayed time-out on a component the caller supplies. Logging, the
 * network question and opening addresses are passed straight on to DevLog, sph::Network and
 * sph::UrlOpener.
 */
#include "screens/UIUtil.h"

#include "platform/Transform.h"

#include <utility>

#include "core/CoroutineUtil.h"
#include "core/DevLog.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/UrlOpener.h"
#include "platform/ui/Button.h"
#include "screens/PageDialogOld.h"
#include "screens/PanelDialog.h"
#include "screens/PanelLoading.h"
#include "screens/PopupDialog.h"

namespace {

// Hide then show, so the on-show hook runs again even when `go` was up.
void Reshow(sph::GameObject* go) {
  UIUtil::Hide(go);
  UIUtil::Show(go);
}

// The caller's callback first, then the dialog goes away; none when absent.
UIUtil::Action HideAfter(UIUtil::Action action, sph::GameObject* go, const char* devLine = nullptr) {
  // An absent action must stay empty rather than become a wrapper that only hides: refreshAction()
  // decides by it whether the button is shown.
  if (!action) return nullptr;
  // A checked handle, since the action may destroy the dialog before the hide; Hide() then gets
  // null and does nothing.
  sph::Ref<sph::GameObject> dialog(go);
  return [action = std::move(action), dialog, devLine] {
    if (devLine) UIUtil::LogInfoDev(devLine);
    action();
    UIUtil::Hide(dialog.Get());
  };
}

// Both lookups come before the object is shown, so one without the expected component is logged
// and stays as it was. The caller must stop on null.
template <class Dialog>
Dialog* PutUp(sph::GameObject* go, std::string_view title, std::string_view text) {
  if (!go) {
    sph::Log::Error("UIUtil: dialog object missing");
    return nullptr;
  }
  auto* dialog = go->GetComponent<Dialog>();
  if (!dialog) {
    sph::Log::Error("UIUtil: " + go->name() + " has no dialog component");
    return nullptr;
  }
  // Shown before the texts are set, so whatever the on-show hook writes cannot replace them.
  Reshow(go);
  dialog->setTitle(title);
  dialog->setContent(text);
  return dialog;
}

// Starts the time-out of a loading popup on `owner`'s timer.
void StartTimeout(sph::GameObject* go, sph::Component* owner, int timeout, UIUtil::Action onTimeout) {
  if (!owner) {
    sph::Log::Error("UIUtil: loading popup without a timer owner; its time-out cannot run");
    return;
  }
  sph::Ref<sph::GameObject> popup(go);
  // The timer belongs to `owner`, not to the popup, so hiding the popup leaves it running.
  owner->StartCoroutine(CoroutineUtil::DelayToInvokeDo(
      [popup, onTimeout = std::move(onTimeout)] {
        // The callback runs even if the popup was hidden meanwhile. The popup is looked at only
        // afterwards, because the callback may itself hide or destroy it.
        if (onTimeout) onTimeout();
        if (popup && popup->activeSelf()) UIUtil::Hide(popup.Get());
      },
      static_cast<float>(timeout)));
}

}  // namespace

void UIUtil::Show(sph::GameObject* go) {
  if (go && !go->activeSelf()) go->SetActive(true);
}

void UIUtil::Hide(sph::GameObject* go) {
  if (go && go->activeSelf()) go->SetActive(false);
}

sph::GameObject* UIUtil::ChildAt(sph::GameObject* root, std::initializer_list<int> path) {
  // An empty path returns `root` itself. Each index is checked against the current node, so {0, 2}
  // gives null when the first child has only two children.
  if (!root) return nullptr;
  sph::Transform* t = root->transform();
  for (int i : path) {
    if (i < 0 || i >= t->ChildCount()) return nullptr;
    t = t->GetChild(i);
  }
  return t->gameObject();
}

void UIUtil::AttachListener(sph::GameObject* go, Action callback) {
  if (!go) return;
  auto* button = go->GetComponent<sph::Button>();
  if (!button) {
    sph::Log::Error("UIUtil: " + go->name() + " has no button to bind");
    return;
  }
  // Clearing first keeps repeated calls from stacking listeners, which would run the action
  // several times per click. It also drops listeners added elsewhere.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(callback));
}

void UIUtil::ShowDialog(sph::GameObject* go, std::string_view title, std::string_view text, Action yes, Action no) {
  auto* dialog = PutUp<PopupDialog>(go, title, text);
  if (!dialog) return;
  dialog->YesAction = HideAfter(std::move(yes), go);
  dialog->NoAction = HideAfter(std::move(no), go);
  // Has to come after both actions are set, since the buttons are shown or hidden according to
  // them.
  dialog->refreshAction();
}

void UIUtil::ShowDialogPanelOld(sph::GameObject* go, std::string_view title, std::string_view text, Action yes,
                                Action no, bool canClose) {
  auto* dialog = PutUp<PageDialogOld>(go, title, text);
  if (!dialog) return;
  dialog->setCanClose(canClose);
  dialog->YesAction = HideAfter(std::move(yes), go, "点击了Yes");
  // The last argument is a line for the development log, written just before the caller's action
  // runs.
  dialog->NoAction = HideAfter(std::move(no), go, "点击了No");
  dialog->refreshAction();
}

void UIUtil::ShowDialogPanel(sph::GameObject* go, std::string_view title, std::string_view text, Action yes,
                             Action no, bool canClose) {
  auto* dialog = PutUp<PanelDialog>(go, title, text);
  if (!dialog) return;
  dialog->setCanClose(canClose);
  dialog->YesAction = HideAfter(std::move(yes), go);
  dialog->NoAction = HideAfter(std::move(no), go);
  dialog->refreshAction();
}

void UIUtil::ShowLoading(sph::GameObject* go, std::string_view, Action timeoutCallback, int timeout,
                         sph::Component* timerOwner) {
  if (!go) return;
  Reshow(go);
  StartTimeout(go, timerOwner, timeout, std::move(timeoutCallback));
}

void UIUtil::ShowLoadingDialog(sph::GameObject* go, std::string_view, FloatAction timeoutCallback, float stepTime,
                               FloatAction stepHandler, int timeout, sph::Component* timerOwner, float seed) {
  if (!go) return;
  Reshow(go);
  // Set after the popup is shown, so the on-show hook runs before the new handler, step and seed
  // are in place. An object without a PanelLoading gets no steps, yet its time-out is still
  // started below.
  if (auto* panel = go->GetComponent<PanelLoading>()) {
    panel->checkoutHandler = std::move(stepHandler);
    panel->checkStep = stepTime;
    panel->seed = seed;
  } else {
    sph::Log::Error("UIUtil: " + go->name() + " has no loading panel");
  }
  // Binds `seed` so the plain timer can call a callback that takes a float. Without a callback
  // this stays empty, and the time-out only hides the popup.
  Action onTimeout;
  if (timeoutCallback) onTimeout = [cb = std::move(timeoutCallback), seed] { cb(seed); };
  StartTimeout(go, timerOwner, timeout, std::move(onTimeout));
}

void UIUtil::LogInfo(std::string_view msg, std::vector<std::string> args) { DevLog::LogInfo(msg, std::move(args)); }

void UIUtil::LogInfoDev(std::string_view msg, std::vector<std::string> args) {
  DevLog::LogInfoDev(msg, std::move(args));
}

bool UIUtil::IsNetworkReachable() { return sph::Network::IsReachable(); }

void UIUtil::OpenURL(const std::string& url) { sph::UrlOpener::Open(url); }

void UIUtil::SetUrlOpener(std::function<void(const std::string&)> opener) { sph::UrlOpener::SetHandler(std::move(opener)); }

const std::string& UIUtil::LastOpenedUrl() { return sph::UrlOpener::LastOpened(); }

void UIUtil::ClearLastOpenedUrl() { sph::UrlOpener::ClearLastOpened(); }
