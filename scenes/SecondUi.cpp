#include "scenes/SecondUi.h"

#include <string>

#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ShopUi.h"
#include "scenes/PictureStages.h"
#include "scenes/UiKit.h"
#include "screens/PanelDialog.h"
#include "screens/PanelLoading.h"
#include "economy/Lottery.h"
#include "economy/PageShop.h"
#include "economy/PageRewardBox.h"
#include "platform/media/Animation.h"
#include "platform/media/AnimationClip.h"
#include "second/PageHome.h"
#include "second/PageLevelUp.h"
#include "second/PanelSetting.h"
#include "second/PanelStart.h"
#include "second/SecondRewards.h"
#include "second/SecondUIManager.h"

using sph::GameObject;
using namespace UiKit;

namespace {

void BuildMainPanel(GameObject* canvas, SecondUIManager& ui) {
  GameObject* panel = Cover("PanelUI", canvas);
  panel->SetActive(false);
  GameObject* level = Node("PanelLevelSlider", panel, {0.0f, 470.0f}, {400.0f, 80.0f});
  // This scene is always the game's first level: once it is won the store
  // already holds the runner's next level, which a replay must not show.
  Label("levelTxt", level, N_("Level 1"), {0.0f, 0.0f}, {400.0f, 80.0f}, 48);
  GameObject* setting = MakeButton("btnSetting", panel, {300.0f, 580.0f}, {90.0f, 90.0f}, "", "setting");
  sph::Ref<SecondUIManager> manager(&ui);
  OnClick(setting, [manager] {
    if (manager) manager->SwitchPanel(manager->panelSetting.Get());
  });
  GameObject* start = Node("PanelStart", panel, {0.0f, -560.0f}, {720.0f, 120.0f});
  auto* bar = start->AddComponent<PanelStart>();
  bar->btnStart = MakeButton("btnStart", start, {-150.0f, 0.0f}, {240.0f, 100.0f}, N_("Start"));
  bar->btnShop = MakeButton("btnShop", start, {150.0f, 0.0f}, {240.0f, 100.0f}, N_("Store"), "replay");
  ui.panelUI = panel;
  ui.panelLevelSlider = level;
  ui.panelStart = start;
}

// The gold display, top left, on the canvas after the shop page so that the
// gold the shop spends reads above the page's backdrop. Returns the label.
sph::Text* BuildCoin(GameObject* canvas, SecondUIManager& ui) {
  GameObject* coin = Node("PanelCoin", canvas, {-200.0f, 580.0f}, {300.0f, 90.0f});
  Picture(Node("coinIcon", coin, {-100.0f, 0.0f}, {70.0f, 70.0f}), "coin");
  sph::Text* gold = Label("txtCoin", coin, std::to_string(sph::Prefs::GetInt(PrefKeys::GOLD, 0)), {40.0f, 0.0f}, {200.0f, 70.0f}, 44);
  ui.panelCoin = coin;
  return gold;
}

void BuildHome(GameObject* canvas, SecondUIManager& ui) {
  GameObject* page = Page("PageHome", canvas, CLEAR);
  // The page lies over the main panel; its clear backdrop must let taps
  // through to the head bar's gear and the start panel's buttons.
  page->GetComponent<sph::Image>()->raycastTarget = false;
  Label("tipTxt", page, N_("Drag to steer, merge equal balls"), {0.0f, 300.0f}, {640.0f, 70.0f}, 36);
  auto* home = page->AddComponent<PageHome>();
  home->btnStart = MakeButton("btnStart", page, {0.0f, -250.0f}, {360.0f, 120.0f}, N_("Play"));
  home->btnShop = MakeButton("btnShop", page, {280.0f, -400.0f}, {120.0f, 120.0f}, "", "shop");
  ui.pageHome = page;
}

void BuildSetting(GameObject* canvas, SecondUIManager& ui) {
  GameObject* page = Page("PanelSetting", canvas);
  Body(page, {600.0f, 520.0f});
  Label("title", page, N_("Settings"), {0.0f, 190.0f}, {560.0f, 90.0f}, 52);
  Label("soundTxt", page, N_("Sound"), {-110.0f, 80.0f}, {220.0f, 70.0f});
  Label("vibrateTxt", page, N_("Vibration"), {-110.0f, -30.0f}, {220.0f, 70.0f});
  LanguageRow(page, -140.0f);
  Label("version", page, N_("Sphaera"), {0.0f, -225.0f}, {560.0f, 50.0f}, 28);
  auto* setting = page->AddComponent<PanelSetting>();
  setting->bgm = MakeButton("bgm", page, {140.0f, 80.0f}, {160.0f, 80.0f}, "", setting->audioOn);
  setting->vibrate = MakeButton("vibrate", page, {140.0f, -30.0f}, {160.0f, 80.0f}, "", setting->vibrateOn);
  setting->btnClose = MakeButton("btnClose", page, {250.0f, 210.0f}, {80.0f, 80.0f}, N_("X"), "close");
  ui.panelSetting = page;
}

// The shop page: the runner shop's layout; the page binds its own buttons.
void BuildShop(GameObject* canvas, SecondUIManager& ui) {
  GameObject* page = Page("PageShop", canvas, PANEL_COLOUR);
  Label("title", page, N_("Shop"), {0.0f, 520.0f}, {400.0f, 90.0f}, 56);
  auto* shop = page->AddComponent<PageShop>();
  shop->closeBtn = MakeButton("closeBtn", page, {300.0f, 520.0f}, {80.0f, 80.0f}, N_("X"), "close");
  ShopUi::Build(page, *shop, false);
  // The reward buttons offer gold for a rewarded ad, and this mode shows no ads.
  for (const ShopPage& tab : shop->pages)
    if (GameObject* reward = tab.rewardBtn.Get()) reward->SetActive(false);
  ui.pageShop = page;
  ui.panelShop = page;
}

// A level-won page laid out for P (PageLevelUp or PanelLevelUp).
template <class P>
GameObject* BuildLevelUp(const std::string& name, GameObject* canvas) {
  GameObject* page = Page(name, canvas);
  Body(page, {640.0f, 760.0f});
  GameObject* head = Node("headGroup", page, {0.0f, 260.0f}, {500.0f, 160.0f});
  Picture(head, "level_up");
  Label("Text", head, N_("Level Complete"), {0.0f, 0.0f}, {480.0f, 140.0f}, 56);
  auto* levelUp = page->AddComponent<P>();
  levelUp->headGroup = head;
  levelUp->btnX3Gold = MakeButton("btnX3Gold", page, {0.0f, 40.0f}, {400.0f, 110.0f}, N_("X3 GOLD"), "reward_btn");
  levelUp->btnReplay = MakeButton("btnReplay", page, {-150.0f, -180.0f}, {240.0f, 100.0f}, N_("Replay"), "replay");
  levelUp->btnNextLevel = MakeButton("btnNextLevel", page, {150.0f, -180.0f}, {240.0f, 100.0f}, N_("Next"));
  // The tripled gold is a rewarded ad's offer, and this mode shows no ads.
  levelUp->btnX3Gold->SetActive(false);
  return page;
}

// The wheel: five targets in a row, the arrow after them (so the row's
// children 0 … 4 are the targets); the arrow sweeps over the row and back,
// calling the wheel at each target with "rate_multiple_index".
void BuildLottery(GameObject* canvas, SecondRewards& rewards) {
  GameObject* page = Page("PageLottery", canvas);
  Body(page, {660.0f, 700.0f});
  Label("title", page, N_("Spin for gold"), {0.0f, 260.0f}, {560.0f, 90.0f}, 52);
  auto* wheel = page->AddComponent<Lottery>();
  GameObject* row = Node("targets", page, {0.0f, 80.0f}, {600.0f, 120.0f});
  constexpr int MULTIPLES[5] = {2, 3, 5, 3, 2};
  constexpr float STEP = 120.0f;
  for (int i = 0; i < 5; ++i) {
    const float x = (static_cast<float>(i) - 2.0f) * STEP;
    GameObject* target = Node("target" + std::to_string(i), row, {x, 0.0f}, {110.0f, 110.0f});
    Picture(target, "panel", PANEL_COLOUR);
    GameObject* glow = Node("highlight", target, {0.0f, 0.0f}, {110.0f, 110.0f});
    Picture(glow, "light", {1.0f, 0.9f, 0.3f, 0.8f})->raycastTarget = false;
    glow->SetActive(false);
    Label("x", target, "", {0.0f, 0.0f}, {100.0f, 80.0f}, 40)
        ->SetMessage(sph::Message(N_("x{0}"), {std::to_string(MULTIPLES[i])}));  // a multiple of the gold
    wheel->targets.emplace_back(target);
  }
  GameObject* arrow = Node("arrow", row, {-2.0f * STEP, 90.0f}, {60.0f, 60.0f});
  Picture(arrow, "arrow_down")->raycastTarget = false;
  auto sweep = std::make_shared<sph::AnimationClip>("lottery_sweep", 2.0f, true);
  sweep->AddKey(sph::AnimatedProperty::LOCAL_POSITION, 0.0f, {-2.0f * STEP, 90.0f, 0.0f})
      .AddKey(sph::AnimatedProperty::LOCAL_POSITION, 1.0f, {2.0f * STEP, 90.0f, 0.0f})
      .AddKey(sph::AnimatedProperty::LOCAL_POSITION, 2.0f, {-2.0f * STEP, 90.0f, 0.0f});
  for (int pass = 0; pass < 8; ++pass) {
    // Forward over targets 0 … 4, then back over 3 … 0 (4 is the turn).
    const int i = pass < 5 ? pass : 8 - pass;
    sweep->AddEvent(0.25f * static_cast<float>(pass), LotteryAnimationEvent::EVENT_NAME,
                    "rate_" + std::to_string(MULTIPLES[i]) + "_" + std::to_string(i));
  }
  arrow->AddComponent<sph::Animation>()->AddClip(sweep);
  arrow->AddComponent<LotteryAnimationEvent>();
  wheel->arrow = arrow;
  wheel->lotteryTxt = Label("lotteryTxt", page, " + 0", {0.0f, -60.0f}, {400.0f, 80.0f}, 52);
  sph::Ref<Lottery> w(wheel);
  OnClick(MakeButton("btnPickup", page, {0.0f, -170.0f}, {300.0f, 100.0f}, N_("Stop"), "reward_btn"), [w] {
    if (w && !w->flag) w->PickupTap();
  });
  GameObject* skip = MakeButton("btnContinue", page, {0.0f, -290.0f}, {300.0f, 90.0f}, "");
  wheel->continueTxt = Label("continueTxt", skip, " + 0", {0.0f, 0.0f}, {280.0f, 80.0f}, 40);
  OnClick(skip, [w] {
    if (w && !w->flag) w->ContinueTap();
  });
  rewards.lotteryPage = page;
}

// The box page: a panel of its own under the title, the turning light
// behind the box (closed, then opened) and the two buttons, which are the
// page's own children laid over the panel.
void BuildRewardBox(GameObject* canvas, SecondRewards& rewards) {
  GameObject* page = Page("PageRewardBox", canvas);
  auto* box = page->AddComponent<PageRewardBox>();
  Picture(Node("panel", page, {0.0f, -20.0f}, {620.0f, 900.0f}), "panel", PANEL_COLOUR);
  Label("title", page, N_("Reward box"), {0.0f, 350.0f}, {540.0f, 90.0f}, 52);
  GameObject* bg = Node("bg", page, {0.0f, 90.0f}, {420.0f, 420.0f});
  Picture(bg, "light", {1.0f, 0.9f, 0.4f, 0.5f})->raycastTarget = false;
  box->bg = bg;
  GameObject* closed = Node("rewardBoxRate", page, {0.0f, 90.0f}, {240.0f, 240.0f});
  Picture(closed, "gift");
  box->rewardBoxRate = closed;
  GameObject* open = Node("rewardBoxShow", page, {0.0f, 90.0f}, {260.0f, 260.0f});
  Picture(open, "coin");
  open->SetActive(false);
  box->rewardBoxShow = open;
  sph::Ref<SecondRewards> r(&rewards);
  box->btnReward = MakeButton("btnReward", page, {0.0f, -240.0f}, {320.0f, 110.0f}, N_("Open"), "reward_btn");
  OnClick(box->btnReward.Get(), [r] {
    if (r) r->OpenBox();
  });
  box->btnNext = MakeButton("btnNext", page, {0.0f, -380.0f}, {300.0f, 90.0f}, N_("Close"));
  sph::Ref<GameObject> p(page);
  OnClick(box->btnNext.Get(), [p] {
    if (p) p->SetActive(false);
  });
  rewards.rewardBoxPage = page;
}

GameObject* BuildLoading(GameObject* canvas) {
  GameObject* page = Page("PanelLoading", canvas);
  GameObject* frame = Node("content", page, {0.0f, 0.0f}, {420.0f, 240.0f});
  Picture(frame, "panel", PANEL_COLOUR);
  Picture(Node("spinner", frame, {-150.0f, 0.0f}, {70.0f, 70.0f}), "spinner")->raycastTarget = false;
  Label("loadingTxt", frame, N_("Loading"), {10.0f, 0.0f}, {200.0f, 70.0f}, 44);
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
  BuildShop(canvas, *ui);
  sph::Text* gold = BuildCoin(canvas, *ui);
  ui->pageLevelUp = BuildLevelUp<PageLevelUp>("PageLevelUp", canvas);
  // The level-won extras: a spin of the wheel or the box, either paying once.
  auto* rewards = canvas->AddComponent<SecondRewards>();
  rewards->goldTxt = gold;
  sph::Ref<SecondRewards> r(rewards);
  // The two offers take the row the hidden "X3 GOLD" leaves.
  rewards->btnLottery = MakeButton("btnLottery", ui->pageLevelUp.Get(), {-150.0f, 40.0f}, {240.0f, 100.0f}, N_("Spin"));
  OnClick(rewards->btnLottery.Get(), [r] {
    if (r) r->OpenLottery();
  });
  // A button like Spin, its gift icon beside its caption.
  rewards->btnRewardBox = MakeButton("btnRewardBox", ui->pageLevelUp.Get(), {150.0f, 40.0f}, {240.0f, 100.0f});
  Picture(Node("icon", rewards->btnRewardBox.Get(), {-52.0f, 0.0f}, {64.0f, 64.0f}), "gift")->raycastTarget = false;
  Label("Text", rewards->btnRewardBox.Get(), N_("Box"), {45.0f, 0.0f}, {110.0f, 80.0f}, 36);
  OnClick(rewards->btnRewardBox.Get(), [r] {
    if (r) r->OpenRewardBox();
  });
  ui->panelWin = BuildLevelUp<PanelLevelUp>("PanelLevelUp", canvas);
  BuildLottery(canvas, *rewards);
  BuildRewardBox(canvas, *rewards);
  ui->panelDialog = Dialog<PanelDialog>("PanelDialog", canvas);
  PictureStages::AddFailPictures(ui->panelDialog.Get());
  ui->panelLoading = BuildLoading(canvas);
  // Where the front end puts toasts: the middle centre of the screen.
  Node("ToastAnchor", canvas, {0.0f, 0.0f}, {600.0f, 120.0f});
  ui->pageHome->SetActive(true);
  canvas->SetActive(true);
  return ui;
}
