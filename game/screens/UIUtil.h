#pragma once
// Class-wide helpers every screen shares: show and hide an object, bind a
// button, put a yes/no dialog or a loading popup up, write log lines, and the
// two device questions the screens ask (is there a network, open an address).
//
// Dialog helpers replace the dialog's texts and callbacks on every call; the
// caller's callback runs first and the dialog is hidden afterwards, so a
// callback that puts the same dialog up again leaves it hidden.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sph {
class Component;
class GameObject;
}  // namespace sph

class UIUtil {
 public:
  using Action = std::function<void()>;
  using FloatAction = std::function<void(float)>;

  // Shows `go` when it is hidden; otherwise nothing (no on-show hook rerun).
  static void Show(sph::GameObject* go);
  // Hides `go` when it is shown; otherwise nothing.
  static void Hide(sph::GameObject* go);
  // The object at a path of child indexes below `root` ({0, 1}: the second
  // child of the first child), or null when the path leaves the tree.
  static sph::GameObject* ChildAt(sph::GameObject* root, std::initializer_list<int> path);
  // Leaves exactly one click listener on the button of `go`: `callback`.
  static void AttachListener(sph::GameObject* go, Action callback);

  // The dialog on `go` carrying a PopupDialog.
  static void ShowDialog(sph::GameObject* go, std::string_view title, std::string_view text, Action yes, Action no);
  // The dialog on `go` carrying a PageDialogOld, with or without its close button.
  static void ShowDialogPanelOld(sph::GameObject* go, std::string_view title, std::string_view text, Action yes,
                                 Action no, bool canClose);
  // The dialog on `go` carrying a PanelDialog, with or without its close button.
  static void ShowDialogPanel(sph::GameObject* go, std::string_view title, std::string_view text, Action yes,
                              Action no, bool canClose);

  // Re-shows the loading popup `go`; after `timeout` whole seconds of game time
  // `timeoutCallback` runs on `timerOwner`'s timer and `go` is hidden if still
  // shown. The timer is not cancelled by an earlier hide: it ends only with
  // `timerOwner`'s object. `text` is accepted and not shown.
  static void ShowLoading(sph::GameObject* go, std::string_view text, Action timeoutCallback, int timeout,
                          sph::Component* timerOwner);
  // As ShowLoading, on a PanelLoading that also calls `stepHandler(seed)`
  // every `stepTime` seconds while shown; the time-out passes `seed` too.
  static void ShowLoadingDialog(sph::GameObject* go, std::string_view text, FloatAction timeoutCallback,
                                float stepTime, FloatAction stepHandler, int timeout, sph::Component* timerOwner,
                                float seed);
  // Debug dialog of the ad results; the game shows nothing.
  static void ShowEditDialog(std::string_view title, std::string_view content) {}

  // Composite-format lines ("{0}"); LogInfoDev writes only in the DEV build mode.
  static void LogInfo(std::string_view msg, std::vector<std::string> args = {});
  static void LogInfoDev(std::string_view msg, std::vector<std::string> args = {});

  // ---- device questions, injectable for tests and scripts ----
  // Whether the device reports any network reachability (sph::Network, the
  // same switch the ad network's "net" setting drives).
  static bool IsNetworkReachable();
  // Opens an address with the system (the store page of the rating panel)
  // through sph::UrlOpener: only market:// and https:// addresses; without a
  // handler set, the address is written to the log. The last address opened
  // is kept for tests.
  static void OpenURL(const std::string& url);
  static void SetUrlOpener(std::function<void(const std::string&)> opener);
  static const std::string& LastOpenedUrl();
  static void ClearLastOpenedUrl();
};
