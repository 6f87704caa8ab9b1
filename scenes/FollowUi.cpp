/*
 * Builds the whole interface of the follow scene in code, as one canvas with a page, panel or bar
 * for each state of the game. Each helper creates the objects of one screen, adds the component
 * that drives it, and stores the controls in that component's fields and the screen in FollowUI.
 * Build calls the helpers while the canvas is inactive and switches it on at the end, when all
 * those references are set. The gold label is the one part shared between screens: the coin page
 * creates it and the head bar borrows it. Names and the order of children matter, since some
 * components find their parts by position.
 */
#include "scenes/FollowUi.h"

#include <string>

#include "economy/CoinsManager.h"
#include "follow/FollowUI.h"
#include "follow/PageFail.h"
#include "follow/PageFinish.h"
#include "follow/PageFinishOld.h"
#include "follow/PageGuide.h"
#include "follow/PageMain.h"
#include "follow/PagePlaying.h"
#include "follow/PageStartLoading.h"
#include "follow/PageStore.h"
#include "follow/PanelCoin.h"
#include "follow/ShopItem.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "scenes/PictureStages.h"
#include "scenes/UiKit.h"
#include "platform/media/Animation.h"
#include "platform/media/AnimationClip.h"
#include "screens/PageDialogOld.h"
#include "screens/RewardBtnFlash.h"
#include "screens/RewardBtnScale.h"
#include "screens/PageLoading.h"
#include "screens/PageView.h"

using sph::GameObject;
using namespace UiKit;

namespace {

// The prefab is a function-local static, so it is created on the first call and later calls return
// the same one by reference.
const sph::Prefab& CoinImage() {
  static const sph::Prefab coin("animatedCoin", "Untagged", sph::Layers::UI, [](GameObject& root) {
    sph::EnsureRectTransform(&root)->SetSizeDelta({48.0f, 48.0f});
    Picture(&root, "coin")->raycastTarget = false;
  });
  return coin;
}

// The button sits on the page itself and not on a child, so the page's whole area answers the tap
// that the tip asks for. The shop button is a separate control on top of it.
void BuildHome(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Page("PageMain", canvas, CLEAR);
  page->AddComponent<sph::Button>();
  sph::Text* level = Label("levelTxt", page, "", {0.0f, 380.0f}, {500.0f, 100.0f}, 64);
  // The text is set as a pattern with its argument kept apart, so the pattern can be translated
  // and the number filled in afterwards. "1" is only the value shown until a level is set.
  level->SetMessage(sph::Message(N_("Level {0}"), {"1"}));
  Label("tipTxt", page, N_("Tap to play"), {0.0f, -380.0f}, {600.0f, 80.0f}, 48);
  // The hand is decoration; with raycastTarget off it lets a tap through to the page's button
  // beneath it.
  Picture(Node("hand", page, {0.0f, -470.0f}, {100.0f, 100.0f}), "hand")->raycastTarget = false;
  GameObject* shop = MakeButton("btnShop", page, {-280.0f, -520.0f}, {120.0f, 120.0f}, "", "shop");
  auto* home = page->AddComponent<PageMain>();
  home->levelTxt = level;
  home->btnShop = shop;
  ui.pageMain = page;
}

// A switch of the settings column: a button with its off (0) and on (1) images.
GameObject* Switch(const std::string& name, GameObject* column, float y, const std::string& sprite,
                   std::array<sph::Ref<GameObject>, 2>& pair) {
  GameObject* sw = MakeButton(name, column, {0.0f, y}, {90.0f, 90.0f}, "", "round_button");
  // The switches start hidden, as does the column that holds them, so showing the column alone
  // does not reveal them; each has to be activated too.
  sw->SetActive(false);
  GameObject* off = Node("off", sw, {0.0f, 0.0f}, {70.0f, 70.0f});
  Picture(off, sprite + "Off")->raycastTarget = false;
  GameObject* on = Node("on", sw, {0.0f, 0.0f}, {70.0f, 70.0f});
  Picture(on, sprite + "On")->raycastTarget = false;
  // The order is fixed by the meaning of the index: 0 is the off image and 1 the on image. Both
  // images are still active here, one over the other, until the state is applied.
  pair = {sph::Ref<GameObject>(off), sph::Ref<GameObject>(on)};
  return sw;
}

// The head bar: the settings button and its column. Its gold count is the
// coin page's label (`gold`), so the screen shows the gold once.
void BuildHead(GameObject* canvas, FollowUI& ui, sph::Text* gold) {
  GameObject* bar = Node("PanelCoin", canvas, {0.0f, 580.0f}, {720.0f, 120.0f});
  bar->SetActive(false);
  GameObject* setting = MakeButton("btnSetting", bar, {300.0f, 0.0f}, {90.0f, 90.0f}, "", "setting");
  GameObject* column = Node("fraSetting", bar, {300.0f, -170.0f}, {100.0f, 220.0f});
  column->SetActive(false);
  auto* head = bar->AddComponent<PanelCoin>();
  // The three controls stand 110 units apart, at y = 50, -60 and -170, counted from the column's
  // centre.
  Switch("Haptic", column, 50.0f, "vibrate", head->hapticOnOff);
  Switch("Sound", column, -60.0f, "audio", head->soundOnOff);
  LanguageButton("Language", column, {0.0f, -170.0f}, {90.0f, 90.0f}, "round_button")->SetActive(false);
  head->fraSetting = column;
  head->btnSetting = setting;
  head->txtCoin = gold;
  ui.panelHead = bar;
}

void BuildPlaying(GameObject* canvas, FollowUI& ui) {
  GameObject* panel = Node("PagePlaying", canvas, {0.0f, 390.0f}, {660.0f, 80.0f});
  panel->SetActive(false);
  auto* playing = panel->AddComponent<PagePlaying>();
  // The two labels flank the slider: the 460 wide bar ends at x = ±230, and the 80 wide labels,
  // centred at ±290, begin at ±250, which leaves a gap of 20 on each side.
  playing->currentLevelTxt = Label("currentLevelTxt", panel, "1", {-290.0f, 0.0f}, {80.0f, 80.0f});
  playing->nextLevelTxt = Label("nextLevelTxt", panel, "2", {290.0f, 0.0f}, {80.0f, 80.0f});
  GameObject* sliderObj = Node("slider", panel, {0.0f, 0.0f}, {460.0f, 30.0f});
  Picture(sliderObj, "progress_bg");
  GameObject* fill = Cover("Fill", sliderObj);
  Picture(fill, "progress_fill")->raycastTarget = false;
  auto* slider = sliderObj->AddComponent<sph::Slider>();
  // The slider shows its value by resizing this rectangle, so the fill has to be a child of the
  // slider object and exist before it is assigned.
  slider->fillRect = sph::RectTransformOf(fill);
  // The bar only reports progress; without this the player could drag it by touch during the run.
  slider->SetInteractable(false);
  playing->slider = slider;
  ui.panelPlaying = panel;
}

// The gold display, top left: shown from the home page on, through the run
// and on the finish page, where it counts the gold paid up.
sph::Text* BuildCoin(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Node("PageCoin", canvas, {-210.0f, 580.0f}, {300.0f, 90.0f});
  page->SetActive(false);
  GameObject* icon = Node("coinIcon", page, {-90.0f, 0.0f}, {70.0f, 70.0f});
  Picture(icon, "coin");
  sph::Text* gold = Label("goldTxt", page, "0", {50.0f, 0.0f}, {180.0f, 70.0f}, 44);
  // Left alignment keeps the first digit next to the coin icon while the number grows longer.
  gold->alignment = sph::TextAnchor::MIDDLE_LEFT;
  auto* coins = page->AddComponent<CoinsManager>();
  coins->coinUIText = gold;
  coins->animatedCoinTemplate = CoinImage();
  // The icon is the target for the animated coins, so its place on the screen also decides where
  // they head.
  coins->target = icon;
  ui.pageCoinOld = page;
  return gold;
}

void BuildStore(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Page("PageStore", canvas, PANEL_COLOUR);
  Label("title", page, N_("Balls"), {0.0f, 540.0f}, {400.0f, 90.0f}, 56);
  // The component is added before the grid is filled, because the loop reads lockBg from it and
  // writes into its arrays.
  auto* store = page->AddComponent<PageStore>();
  store->btnClose = MakeButton("btnClose", page, {300.0f, 540.0f}, {80.0f, 80.0f}, N_("X"), "close");
  Picture(Node("coinIcon", page, {-300.0f, 440.0f}, {60.0f, 60.0f}), "coin");
  store->coins = Label("coins", page, "0", {-180.0f, 440.0f}, {200.0f, 70.0f}, 40);
  GameObject* turntable = Node("Turntable", page, {0.0f, 220.0f}, {320.0f, 320.0f});
  turntable->AddComponent<ShopItem>();
  GameObject* grid = Node("items", page, {0.0f, -160.0f}, {600.0f, 400.0f});
  // Each index i ties together one large ball on the turntable, one cell of the grid and one
  // sprite name. The three arrays of the store must therefore be filled with the same i.
  for (int i = 0; i < PageStore::ITEM_COUNT; ++i) {
    GameObject* ball = Node("ball" + std::to_string(i), turntable, {0.0f, 0.0f}, {280.0f, 280.0f});
    Picture(ball, "ball_skin_" + std::to_string(i))->raycastTarget = false;
    // All the large balls lie on the same spot of the turntable, so they start hidden and only the
    // chosen one should be shown.
    ball->SetActive(false);
    store->balls[static_cast<size_t>(i)] = ball;
    // Three cells to a row, 200 units apart, filled from the top left. For i = 0 the cell is at
    // (-200, 100); for i = 4 the column is 1 and the row is 1, which gives (0, -100).
    const float x = -200.0f + 200.0f * static_cast<float>(i % 3), y = 100.0f - 200.0f * static_cast<float>(i / 3);
    GameObject* item = Node("item" + std::to_string(i), grid, {x, y}, {170.0f, 170.0f});
    Picture(item, store->lockBg);
    item->AddComponent<sph::Button>();
    GameObject* picture = Node("picture", item, {0.0f, 0.0f}, {130.0f, 130.0f});
    // Every cell starts with the locked picture; the name of the picture that replaces it is kept
    // in unlockItems under the same index.
    Picture(picture, "ball_locked")->raycastTarget = false;
    store->items[static_cast<size_t>(i)] = item;
    store->unlockItems[static_cast<size_t>(i)] = "ball_skin_" + std::to_string(i);
  }
  store->btnUnlock = MakeButton("btnUnlock", page, {-150.0f, -480.0f}, {260.0f, 100.0f}, "2500", "button_grey");
  // This button has the same place and size as btnUnlock, so the two are alternatives, and just
  // one of them should be visible at a time.
  store->btnUnlockUse = MakeButton("btnUnlockUse", page, {-150.0f, -480.0f}, {260.0f, 100.0f}, "2500");
  store->btnRewardAd = MakeButton("btnRewardAd", page, {150.0f, -480.0f}, {260.0f, 100.0f}, " + 1000", "reward_btn");
  ui.pageShop = page;
}

// The reward button pulses, and a shine sweeps across it; each animation's
// end event starts it again after a pause.
void AnimateReward(GameObject* reward) {
  // One pulse lasts a second: the scale rises from 1 to 1.08 at the half and returns to 1 at the
  // end. Since the first and last keys are equal, a new round starts without a jump.
  auto pulse = std::make_shared<sph::AnimationClip>("reward_pulse", 1.0f);
  pulse->AddKey(sph::AnimatedProperty::LOCAL_SCALE, 0.0f, glm::vec3(1.0f))
      .AddKey(sph::AnimatedProperty::LOCAL_SCALE, 0.5f, glm::vec3(1.08f))
      .AddKey(sph::AnimatedProperty::LOCAL_SCALE, 1.0f, glm::vec3(1.0f))
      .AddEvent(1.0f, "ResetImgScale");
  auto* scaleAnim = reward->AddComponent<sph::Animation>();
  // Unscaled time keeps the pulse running even when the game's time scale is zero.
  scaleAnim->unscaledTime = true;
  scaleAnim->AddClip(pulse);
  // The component goes on the object that carries the animation, as this is where the clip's end
  // event is delivered; the shine below follows the same rule.
  reward->AddComponent<RewardBtnScale>();

  // The shine starts and ends outside the button; the button clips it.
  reward->AddComponent<sph::RectMask2D>();
  GameObject* shine = Node("shine", reward, {RewardBtnFlash::START_X, 0.0f}, {40.0f, 110.0f});
  Picture(shine, "shine", {1.0f, 1.0f, 1.0f, 0.35f})->raycastTarget = false;
  auto sweep = std::make_shared<sph::AnimationClip>("reward_shine", 0.8f);
  // The first key uses the same START_X as the node above, so the shine does not jump when the
  // sweep begins. The event time equals the clip's length of 0.8 seconds, so the event fires when
  // the sweep is complete.
  sweep->AddKey(sph::AnimatedProperty::LOCAL_POSITION, 0.0f, {RewardBtnFlash::START_X, 0.0f, 0.0f})
      .AddKey(sph::AnimatedProperty::LOCAL_POSITION, 0.8f, {300.0f, 0.0f, 0.0f})
      .AddEvent(0.8f, "ResetImgPosition");
  auto* sweepAnim = shine->AddComponent<sph::Animation>();
  sweepAnim->unscaledTime = true;
  sweepAnim->AddClip(sweep);
  shine->AddComponent<RewardBtnFlash>();
}

// The finish page, laid out the way PageFinishOld finds its parts.
void BuildFinishOld(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Page("PageFinishOld", canvas);
  // The shared result box creates the gold label and the reward button and hands them back, so
  // this page only adds its own buttons below them.
  const ResultLayout layout = ResultBox(page, N_("Level Complete"), 56);
  GameObject* reward = layout.reward;
  sph::Text* gold = layout.gold;
  AnimateReward(reward);
  GameObject* next = MakeButton("btnNext", page, {0.0f, -440.0f}, {300.0f, 100.0f}, N_("Next"));
  GameObject* again = MakeButton("btnTryAgain", page, {0.0f, -560.0f}, {300.0f, 90.0f}, N_("Try again"));
  again->SetActive(false);  // the follow scene offers no retry after a win
  auto* finish = page->AddComponent<PageFinishOld>();
  finish->btnNext = next;
  finish->btnTryAgain = again;
  finish->winGoldTxt = gold;
  ui.pageFinishOld = page;
}

// Called twice by Build, under different names, and each call makes a page of its own with its own
// PageLoading, so the two can be shown and hidden independently.
GameObject* BuildLoading(const std::string& name, GameObject* canvas) {
  GameObject* page = Page(name, canvas);
  GameObject* frame = Node("content", page, {0.0f, 0.0f}, {420.0f, 240.0f});
  Picture(frame, "panel", PANEL_COLOUR);
  Picture(Node("spinner", frame, {-150.0f, 0.0f}, {70.0f, 70.0f}), "spinner")->raycastTarget = false;
  Label("loadingTxt", frame, N_("Loading"), {10.0f, 0.0f}, {200.0f, 70.0f}, 44);
  page->AddComponent<PageLoading>();
  return page;
}

void BuildFinish(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Page("PageFinish", canvas);
  auto* finish = page->AddComponent<PageFinish>();
  finish->panelHead = Node("panelHead", page, {0.0f, 380.0f}, {500.0f, 160.0f});
  Label("Text", finish->panelHead.Get(), N_("Level Complete"), {0.0f, 0.0f}, {480.0f, 140.0f}, 56);
  finish->panelWinTxt = Node("panelWinTxt", page, {0.0f, 220.0f}, {500.0f, 80.0f});
  Label("Text", finish->panelWinTxt.Get(), N_("You won"), {0.0f, 0.0f}, {480.0f, 80.0f}, 44);
  // The icon is created first, which makes it child 0 and the gold label child 1. Swapping the two
  // lines would change what a lookup by index finds.
  GameObject* winGold = Node("panelWinGold", page, {0.0f, 120.0f}, {500.0f, 100.0f});
  Picture(Node("coinIcon", winGold, {-120.0f, 0.0f}, {80.0f, 80.0f}), "coin");
  Label("goldTxt", winGold, "+ 0", {80.0f, 0.0f}, {260.0f, 90.0f}, 56);  // child 1
  finish->panelWinGold = winGold;
  GameObject* box = Node("panelRewardBox", page, {0.0f, -120.0f}, {500.0f, 300.0f});
  // The numbers at the line ends are child indices from the reward box down: 0/2/0 is the first
  // child of the third child of "top". Insert new objects behind the existing ones, or these paths
  // shift.
  GameObject* top = Node("top", box, {0.0f, 40.0f}, {480.0f, 160.0f});  // 0
  Picture(top, "panel", PANEL_COLOUR);
  Picture(Node("glow", top, {-150.0f, 0.0f}, {120.0f, 120.0f}), "light")->raycastTarget = false;  // 0/0
  Picture(Node("icon", top, {-150.0f, 0.0f}, {80.0f, 80.0f}), "gift");                              // 0/1
  GameObject* amount = Node("amount", top, {60.0f, 0.0f}, {260.0f, 90.0f});  // 0/2
  Label("goldTxt", amount, "+ 0", {0.0f, 0.0f}, {260.0f, 90.0f}, 48);      // 0/2/0
  GameObject* title = Node("title", box, {0.0f, -90.0f}, {480.0f, 80.0f});  // 1
  // The 3 is the initial argument of the message; the label can be given another multiplier
  // without a new pattern to translate.
  Label("Text", title, "", {0.0f, 0.0f}, {480.0f, 80.0f}, 40)->SetMessage(sph::Message(N_("X {0} COINS"), {"3"}));  // 1/0
  finish->panelRewardBox = box;
  finish->btnReward = MakeButton("btnReward", page, {0.0f, -320.0f}, {360.0f, 110.0f}, N_("X3"), "reward_btn");
  finish->btnNext = MakeButton("btnNext", page, {0.0f, -450.0f}, {300.0f, 100.0f}, N_("Next"));
  finish->btnRetry = MakeButton("btnRetry", page, {0.0f, -560.0f}, {300.0f, 90.0f}, N_("Retry"));
  ui.pageFinish = page;
}

// The two choices stand side by side, 130 units left and right of the centre. Each is 220 wide,
// which leaves a gap of 40 between them.
void BuildFail(GameObject* canvas, FollowUI& ui) {
  GameObject* page = Page("PageFail", canvas);
  Body(page, {600.0f, 400.0f});
  Label("title", page, N_("Fail"), {0.0f, 120.0f}, {560.0f, 100.0f}, 56);
  auto* fail = page->AddComponent<PageFail>();
  fail->btnRetry = MakeButton("btnRetry", page, {-130.0f, -100.0f}, {220.0f, 90.0f}, N_("Retry"));
  fail->btnSkip = MakeButton("btnSkip", page, {130.0f, -100.0f}, {220.0f, 90.0f}, N_("Skip"), "reward_btn");
  ui.pageFail = page;
}

GameObject* BuildStartLoading(GameObject* canvas) {
  GameObject* page = Page("PageStartLoading", canvas, PANEL_COLOUR);
  Picture(Node("logo", page, {0.0f, 200.0f}, {300.0f, 300.0f}), "app_icon")->raycastTarget = false;
  auto* start = page->AddComponent<PageStartLoading>();
  start->loadingTxt = Label("loadingTxt", page, N_("Loading"), {-20.0f, -200.0f}, {200.0f, 70.0f}, 44);
  // The dots have a label of their own, so they can change without moving the word "Loading"
  // beside them.
  start->dotTxt = Label("dotTxt", page, "", {110.0f, -200.0f}, {80.0f, 70.0f}, 44);
  // The button is centred at the same height as the loading texts and covers their place, so it is
  // meant to take over from them and not to be seen together with them.
  start->startBtn = MakeButton("startBtn", page, {0.0f, -200.0f}, {300.0f, 100.0f}, N_("Start"));
  return page;
}

// The first-start guide: three sheets on a page view, the page dots, and the
// start button that waits for the guide ad (laid out as the page view finds
// its parts: the view first, the dots second).
GameObject* BuildGuide(GameObject* canvas) {
  GameObject* page = Page("PageGuide", canvas, glm::vec4(0.0f, 0.0f, 0.0f, 0.85f));
  using PictureStages::Subject;
  // Returns a function that draws the live picture once it is given the object to put it under.
  // The subject and the hand flag are captured by value, since the function is used after this
  // call has returned.
  auto live = [](Subject s, bool hand = false) {
    return [s, hand](GameObject* at) {
      GameObject* p = PictureStages::Picture("live", at, {0.0f, 0.0f}, {360.0f, 360.0f}, s);
      if (hand) Picture(Node("hand", p, {60.0f, -110.0f}, {110.0f, 110.0f}), "guide_swipe")->raycastTarget = false;
    };
  };
  // Each entry is one sheet, in the order shown: an empty first field, the heading, the text and
  // the function that makes the picture. Only the steering sheet asks for the hand.
  GuideView(page, {{"", N_("Steer"), N_("Drag left and right\nto steer your ball"), live(Subject::STEER, true)},
                   {"", N_("Merge"), N_("Roll into a ball of\nyour number to double it"), live(Subject::MERGE)},
                   {"", N_("Finish"), N_("Climb the stair past\nthe line: the bigger your\nnumber, the more gold"),
                    live(Subject::STAIR)},
                   {"", N_("Saws"), N_("A saw knocks a number\noff your ball; a 2 that\nmeets one is lost"),
                    live(Subject::SAW)},
                   {"", N_("Stones"), N_("A rolling stone\nends the run at once"), live(Subject::STONE)},
                   {"", N_("Water"), N_("Roll into water\nand the run is over"), live(Subject::WATER)},
                   {"", N_("Red walls"), N_("A red wall ends the run\nat once: steer around it"), live(Subject::RED_WALL)}});
  auto* guide = page->AddComponent<PageGuide>();
  guide->startBtn = MakeButton("startBtn", page, {0.0f, -490.0f}, {320.0f, 110.0f}, N_("Start"));
  return page;
}

}  // namespace

FollowUI* FollowUi::Build() {
  GameObject* canvas = sph::CreateUiObject("Canvas");
  // The canvas stays inactive while the tree is assembled, so the components below it do not start
  // before their fields are filled in.
  canvas->SetActive(false);
  canvas->AddComponent<sph::Canvas>();
  auto* ui = canvas->AddComponent<FollowUI>();

  BuildHome(canvas, *ui);
  BuildPlaying(canvas, *ui);
  // The coin page has to be built before the head bar, because the bar takes over its gold label.
  sph::Text* gold = BuildCoin(canvas, *ui);
  BuildHead(canvas, *ui, gold);
  BuildStore(canvas, *ui);
  BuildFinishOld(canvas, *ui);
  BuildFinish(canvas, *ui);
  BuildFail(canvas, *ui);
  GameObject* completed = Page("PageCompletedOld", canvas);
  // The title is placed in the box that Body returns. This page gets no component of its own here,
  // so it is only shown and hidden from outside.
  Label("title", Body(completed, {600.0f, 300.0f}), N_("Level completed"), {0.0f, 0.0f}, {560.0f, 100.0f}, 56);
  ui->pageCompletedOld = completed;
  ui->pageGuide = BuildGuide(canvas);
  ui->pageStartLoading = BuildStartLoading(canvas);
  // A bare page without children, which serves as the cover over the full screen.
  ui->fullLoading = Page("FullLoading", canvas);
  ui->pageFailOld = Dialog<PageDialogOld>("PageDialogOld", canvas);
  // The pictures are added to the dialog just created, so the line above must come first.
  PictureStages::AddFailPictures(ui->pageFailOld.Get());
  ui->pageLoadingOld = BuildLoading("PageLoadingOld", canvas);
  ui->pageLoading = BuildLoading("PageLoading", canvas);
  // Where the front end puts toasts: the middle centre of the screen.
  Node("ToastAnchor", canvas, {0.0f, 0.0f}, {600.0f, 120.0f});

  // Activation comes last: it wakes the components of the finished tree and publishes
  // FollowUI::instance, which is not to be relied on before this point.
  canvas->SetActive(true);
  return ui;
}
