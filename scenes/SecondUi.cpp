#include "scenes/SecondUi.h"

#include <string>

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiKit.h"
#include "screens/PanelDialog.h"
#include "screens/PanelLoading.h"
#include "second/PageHome.h"
#include "second/PageLevelUp.h"
#include "second/PanelSetting.h"
#include "second/PanelStart.h"
#include "second/SecondUIManager.h"

using sph::GameObject;
using namespace UiKit;

namespace {

void BuildMainPanel(GameObject* canvas, SecondUIManager& ui) {
  GameObject* panel = Cover("PanelUI", canvas);
  panel->SetActive(false);
  GameObject* coin = Node("PanelCoin", panel, {-200.0f, 580.0f}, {300.0f, 90.0f});
  Picture(Node("coinIcon", coin, {-100.0f, 0.0f}, {70.0f, 70.0f}), "coin");
  Label("txtCoin", coin, std::to_string(sph::Prefs::GetInt(PrefKeys::GOLD, 0)), {40.0f, 0.0f}, {200.0f, 70.0f}, 44);
  GameObject* level = Node("PanelLevelSlider", panel, {0.0f, 470.0f}, {400.0f, 80.0f});
  Label("levelTxt", level, "Level " + std::to_string(sph::Prefs::GetInt(PrefKeys::LEVEL, 1)), {0.0f, 0.0f},
        {400.0f, 80.0f}, 48);
  GameObject* setting = MakeButton("btnSetting", panel, {300.0f, 580.0f}, {90.0f, 90.0f}, "", "setting");
  sph::Ref<SecondUIManager> manager(&ui);
  OnClick(setting, [manager] {
    if (manager) manager->SwitchPanel(manager->panelSetting.Get());
  });
  GameObject* start = Node("PanelStart", panel, {0.0f, -560.0f}, {720.0f, 120.0f});
  auto* bar = start->AddComponent<PanelStart>();
  bar->btnStart = MakeButton("btnStart", start, {-150.0f, 0.0f}, {240.0f, 100.0f}, "Start");
  bar->btnShop = MakeButton("btnShop", start, {150.0f, 0.0f}, {240.0f, 100.0f}, "Store", "shop");
  ui.panelUI = panel;
  ui.panelCoin = coin;
  ui.panelLevelSlider = level;
  ui.panelStart = start;
}

void BuildHome(GameObject* canvas, SecondUIManager& ui) {
  GameObject* page = Page("PageHome", canvas, CLEAR);
  Label("title", page, "Level 1", {0.0f, 380.0f}, {500.0f, 100.0f}, 64);
  Label("tipTxt", page, "Drag to steer, merge equal balls", {0.0f, 260.0f}, {640.0f, 70.0f}, 36);
  auto* home = page->AddComponent<PageHome>();
  home->btnStart = MakeButton("btnStart", page, {0.0f, -330.0f}, {360.0f, 120.0f}, "Play");
  home->btnShop = MakeButton("btnShop", page, {-280.0f, -520.0f}, {120.0f, 120.0f}, "", "shop");
  ui.pageHome = page;
}

void BuildSetting(GameObject* canvas, SecondUIManager& ui) {
  GameObject* page = Page("PanelSetting", canvas);
  Body(page, {600.0f, 420.0f});
  Label("title", page, "Settings", {0.0f, 140.0f}, {560.0f, 90.0f}, 52);
  Label("version", page, "Sphaera", {0.0f, 0.0f}, {560.0f, 70.0f}, 36);
  page->AddComponent<PanelSetting>()->btnClose = MakeButton("btnClose", page, {250.0f, 160.0f}, {80.0f, 80.0f}, "X", "close");
  ui.panelSetting = page;
}

// A level-won page laid out for P (PageLevelUp or PanelLevelUp).
template <class P>
GameObject* BuildLevelUp(const std::string& name, GameObject* canvas) {
  GameObject* page = Page(name, canvas);
  Body(page, {640.0f, 760.0f});
  GameObject* head = Node("headGroup", page, {0.0f, 260.0f}, {500.0f, 160.0f});
  Picture(head, "level_up");
  Label("Text", head, "Level Complete", {0.0f, 0.0f}, {480.0f, 140.0f}, 56);
  auto* levelUp = page->AddComponent<P>();
  levelUp->headGroup = head;
  levelUp->btnX3Gold = MakeButton("btnX3Gold", page, {0.0f, 40.0f}, {400.0f, 110.0f}, "X3 GOLD", "reward_btn");
  levelUp->btnReplay = MakeButton("btnReplay", page, {-150.0f, -180.0f}, {240.0f, 100.0f}, "Replay", "replay");
  levelUp->btnNextLevel = MakeButton("btnNextLevel", page, {150.0f, -180.0f}, {240.0f, 100.0f}, "Next");
  return page;
}

GameObject* BuildDialog(GameObject* canvas) {
  GameObject* page = Page("PanelDialog", canvas);
  Body(page, {600.0f, 460.0f});
  sph::Text* title = Label("title", page, "", {0.0f, 160.0f}, {540.0f, 80.0f}, 52);
  sph::Text* content = Label("content", page, "", {0.0f, 30.0f}, {540.0f, 150.0f}, 38);
  content->resizeTextForBestFit = true;
  auto* dialog = page->AddComponent<PanelDialog>();
  dialog->yesBtn = MakeButton("yesBtn", page, {-130.0f, -150.0f}, {220.0f, 90.0f}, "Yes");
  dialog->noBtn = MakeButton("noBtn", page, {130.0f, -150.0f}, {220.0f, 90.0f}, "No");
  dialog->title = title;
  dialog->content = content;
  GameObject* close = MakeButton("canCloseBtn", page, {260.0f, 190.0f}, {70.0f, 70.0f}, "X", "close");
  close->SetActive(false);
  dialog->canCloseBtn = close;
  return page;
}

GameObject* BuildLoading(GameObject* canvas) {
  GameObject* page = Page("PanelLoading", canvas);
  GameObject* frame = Node("content", page, {0.0f, 0.0f}, {420.0f, 240.0f});
  Picture(frame, "panel", PANEL_COLOUR);
  Picture(Node("spinner", frame, {-150.0f, 0.0f}, {70.0f, 70.0f}), "spinner")->raycastTarget = false;
  Label("loadingTxt", frame, "Loading", {10.0f, 0.0f}, {200.0f, 70.0f}, 44);
  page->AddComponent<PanelLoading>();
  return page;
}

}  // namespace

SecondUIManager* SecondUi::Build() {
  GameObject* canvas = sph::CreateUiObject("Canvas");
  canvas->SetActive(false);
  canvas->AddComponent<sph::Canvas>();
  auto* ui = canvas->AddComponent<SecondUIManager>();
  BuildMainPanel(canvas, *ui);
  BuildHome(canvas, *ui);
  BuildSetting(canvas, *ui);
  ui->pageLevelUp = BuildLevelUp<PageLevelUp>("PageLevelUp", canvas);
  ui->panelWin = BuildLevelUp<PanelLevelUp>("PanelLevelUp", canvas);
  ui->panelDialog = BuildDialog(canvas);
  ui->panelLoading = BuildLoading(canvas);
  // Where the front end puts toasts: the middle centre of the screen.
  Node("ToastAnchor", canvas, {0.0f, 0.0f}, {600.0f, 120.0f});
  ui->pageHome->SetActive(true);
  canvas->SetActive(true);
  return ui;
}
