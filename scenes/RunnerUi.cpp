/*
 * Builds the runner scene's interface in code. Each builder makes one screen's objects under a
 * shared canvas, attaches the components that drive it and stores the results in the fields of a
 * single UIManager. The canvas stays inactive during this, so components wake only once their
 * fields are filled. Build order matters twice: later siblings draw over earlier ones, and some
 * components find their labels by child position. Click handlers outlive the builders, so they
 * hold Ref handles or look their target up when clicked.
 */
#include "scenes/RunnerUi.h"
#include "scenes/RunnerSkins.h"
#include "scenes/ShopUi.h"

#include "scenes/PictureStages.h"
#include "scenes/UiKit.h"

#include <memory>
#include <string>

#include "ads/BannerHandler.h"
#include "economy/Coin.h"
#include "economy/CoinHelper.h"
#include "economy/CoinsManager.h"
#include "economy/PopupRewardGoldInShop.h"
#include "economy/Shop.h"
#include "core/PrefKeys.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "runner/GameManager.h"
#include "screens/LevelUp.h"
#include "screens/NewLoading.h"
#include "screens/NoobGuide.h"
#include "screens/PageView.h"
#include "screens/PanelGuide.h"
#include "screens/PanelNewLoading.h"
#include "screens/PopupApplicationQuit.h"
#include "screens/PopupApplicationQuitSuccess.h"
#include "screens/PageDialogOld.h"
#include "screens/PageLoading.h"
#include "screens/PopupDialog.h"
#include "screens/PopupLoading.h"
#include "screens/RateUs.h"
#include "screens/Settting.h"
#include "screens/UIManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

using sph::GameObject;
using namespace UiKit;

namespace {

// Calls a controller operation at click time; nothing without a controller.
template <class F>
std::function<void()> Controller(F f) {
  // The instance is read inside the returned function, not when the handler is made, so one
  // handler serves whichever controller is current at the click. f is copied into the closure and
  // must not refer to a builder's locals.
  return [f] {
    if (GameManager* gm = GameManager::instance.Get()) f(*gm);
  };
}

// The page is captured as a Ref and resolved at click time, long after this function has returned.
void HideOnClick(GameObject* button, GameObject* page) {
  sph::Ref<GameObject> p(page);
  OnClick(button, [p] { UIUtil::Hide(p.Get()); });
}

// A popup with a title and a close button, driven by scene bindings only.
GameObject* SimplePopup(const std::string& name, GameObject* canvas, const std::string& title) {
  // Callers get the page back, not the body. What they add to it, such as the reward amount,
  // becomes a later sibling of the body and so draws over it.
  GameObject* page = Page(name, canvas);
  GameObject* body = Body(page, {600.0f, 600.0f});
  Label("title", body, title, {0.0f, 220.0f}, {560.0f, 80.0f}, 48);
  HideOnClick(MakeButton("closeBtn", body, {250.0f, 250.0f}, {80.0f, 80.0f}, N_("X"), "close"), page);
  return page;
}

void BuildHeadBar(GameObject* canvas, UIManager& ui) {
  GameObject* bar = Node("HeadBar", canvas, {0.0f, 580.0f}, {720.0f, 120.0f});
  // The bar is off while its components get their fields, so neither CoinsManager nor Coin can
  // wake half set, even under an active canvas. Within Build the canvas is off too, and the
  // SetActive(true) at the end only lets the bar wake together with it.
  bar->SetActive(false);
  GameObject* icon = Node("coinIcon", bar, {-300.0f, 0.0f}, {70.0f, 70.0f});
  Picture(icon, "coin");
  sph::Text* gold = Label("goldTxt", bar, "0", {-170.0f, 0.0f}, {200.0f, 70.0f}, 44);
  gold->alignment = sph::TextAnchor::MIDDLE_LEFT;
  ui.goldTxt = gold;

  // A factory, not an object: the function dresses the root of a copy. CoinsManager and CoinHelper
  // share it, so both use the same 48-unit coin. The picture is no raycast target, so a coin
  // passing over a button does not take its tap.
  const sph::Prefab coinImage("animatedCoin", "Untagged", sph::Layers::UI, [](GameObject& root) {
    sph::RectTransform* rt = sph::EnsureRectTransform(&root);
    rt->SetSizeDelta({48.0f, 48.0f});
    Picture(&root, "coin")->raycastTarget = false;
  });
  auto* coins = bar->AddComponent<CoinsManager>();
  coins->coinUIText = gold;
  coins->animatedCoinTemplate = coinImage;
  coins->target = icon;
  coins->maxCoins = 20;
  coins->minAnimDuration = 0.5f;
  coins->maxAnimDuration = 1.0f;
  coins->easeType = sph::Ease::InBack;
  coins->spread = 80.0f;

  auto* counter = bar->AddComponent<Coin>();
  counter->coin = icon;
  counter->text = gold;

  // The helper hangs on the canvas rather than on the bar, so switching the bar off does not
  // switch the helper off. It gets the same off, fill, on sequence as the bar.
  GameObject* helperObj = Node("CoinHelper", canvas, {0.0f, 0.0f}, {0.0f, 0.0f});
  helperObj->SetActive(false);
  auto* helper = helperObj->AddComponent<CoinHelper>();
  helper->target = icon;
  helper->animatedCoinTemplate = coinImage;
  helper->maxCoins = 10;
  helperObj->SetActive(true);
  bar->SetActive(true);
}

void BuildHome(GameObject* canvas, UIManager& ui) {
  // The play area: a tap anywhere below the head bar starts the run.
  GameObject* play = Node("PlayPanel", canvas, {0.0f, -60.0f}, {720.0f, 1160.0f});
  // The clear picture gives the button a surface that catches taps without being seen. Centred at
  // y -60 and 1160 high, it spans -640 to 520; the head bar, 120 high around 580, starts at 520,
  // so the two meet without overlapping.
  Picture(play, "", CLEAR);
  play->AddComponent<sph::Button>();
  OnClick(play, Controller([](GameManager& gm) { gm.PlayTab(); }));
  Label("tipTxt", play, N_("Tap to play"), {0.0f, -380.0f}, {600.0f, 80.0f}, 48);
  Picture(Node("hand", play, {0.0f, -470.0f}, {100.0f, 100.0f}), "hand")->raycastTarget = false;
  ui.PlayPanel = play;

  GameObject* row = Node("LevelSectionPanel", canvas, {0.0f, 400.0f}, {660.0f, 160.0f});
  // Nodes stand 130 apart from x -260, so node 2 is at 0 and node 4 at 260, mirroring node 0. The
  // row is centred for five nodes; another LEVELS_PER_ROW needs another start value.
  for (int i = 0; i < UIManager::LEVELS_PER_ROW; ++i) {
    GameObject* node = Node("level" + std::to_string(i), row, {-260.0f + 130.0f * i, 0.0f},
                            {UIManager::NODE_WIDTH, UIManager::NODE_HEIGHT});
    // Not a raycast target, so a tap on a level picture is not stopped by it and can reach the
    // play area beneath.
    Picture(node, ui.levelNotReach)->raycastTarget = false;
    sph::Text* t = Label("Text", node, std::to_string(i + 1), {0.0f, 0.0f}, {100.0f, 100.0f}, 48);
    // Best fit shrinks longer level numbers to the label's box, while the maximum size keeps short
    // ones from growing past NODE_MAX_FONT.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = UIManager::NODE_MAX_FONT;
  }
  ui.LevelSectionPanel = row;

  GameObject* bar = Node("LevelSliderPanel", canvas, {0.0f, 480.0f}, {660.0f, 80.0f});
  // Unlike the level row, the progress bar starts switched off; it is reached later through
  // ui.LevelSliderPanel.
  bar->SetActive(false);
  ui.levelMinUI = Label("levelMinUI", bar, "1", {-290.0f, 0.0f}, {80.0f, 80.0f});
  ui.NextLevelUI = Label("NextLevelUI", bar, "2", {290.0f, 0.0f}, {80.0f, 80.0f});
  GameObject* sliderObj = Node("slider", bar, {0.0f, 0.0f}, {460.0f, 30.0f});
  Picture(sliderObj, "progress_bg");
  // The slider shows its value by resizing fillRect, so the fill has to exist before it can be
  // assigned. It is made as a child of the slider object to be measured against that object's
  // 460-wide area.
  GameObject* fill = Cover("Fill", sliderObj);
  Picture(fill, "progress_fill")->raycastTarget = false;
  auto* slider = sliderObj->AddComponent<sph::Slider>();
  slider->fillRect = sph::RectTransformOf(fill);
  slider->SetInteractable(false);  // shows progress; the player does not drag it
  ui.slider = slider;
  ui.LevelSliderPanel = bar;

  // The handlers capture this Ref instead of the ui reference, because they run after this
  // function has returned and must be able to tell whether the manager still exists.
  sph::Ref<UIManager> manager(&ui);
  GameObject* shop = MakeButton("ShopBtn", canvas, {-280.0f, -460.0f}, {120.0f, 120.0f}, "", "shop");
  OnClick(shop, [manager] {
    if (manager) manager->SwitchShopBtn();
  });
  ui.ShopBtn = shop;
  GameObject* setting = MakeButton("SettingBtn", canvas, {300.0f, 580.0f}, {90.0f, 90.0f}, "", "setting");
  OnClick(setting, [manager] {
    if (manager) manager->SwitchSettingBtn();
  });
  ui.SettingBtn = setting;
  // The home screen's way into the guide, part of the play area so that it
  // goes when a run starts. Both buttons sit clear of the banner strip.
  OnClick(MakeButton("GuideBtn", play, {280.0f, -400.0f}, {120.0f, 120.0f}, "?", "help"), [manager] {
    // The guide is built after the home screen, so PopupNoobGuidePanel is still empty when this
    // handler is made. Reading the field at click time is what makes the button work; capturing
    // the page here would capture nothing.
    if (manager) UIUtil::Show(manager->PopupNoobGuidePanel.Get());
  });
}

void BuildShop(GameObject* canvas, UIManager& ui) {
  sph::Ref<UIManager> manager(&ui);
  GameObject* panel = Page("ShopPanel", canvas, PANEL_COLOUR);
  Label("title", panel, N_("Shop"), {0.0f, 520.0f}, {400.0f, 90.0f}, 56);
  // Closing goes through the same SwitchShopBtn as the home screen's shop button, so the manager
  // takes part in both directions. HideOnClick would hide the panel behind its back.
  OnClick(MakeButton("closeBtn", panel, {300.0f, 520.0f}, {80.0f, 80.0f}, N_("X"), "close"), [manager] {
    if (manager) manager->SwitchShopBtn();
  });

  // The component is added first because ShopUi::Build takes it by reference together with the
  // panel.
  auto* shop = panel->AddComponent<Shop>();
  ShopUi::Build(panel, *shop, true);
  ui.ShopPanel = panel;

  // The small popups are siblings created after the shop panel, not children of it, so they draw
  // over it and do not depend on the panel being active.
  ui.PopupWatchAdInShopPanel = SimplePopup("PopupWatchAdInShopPanel", canvas, N_("Watch ad"));
  // The small reward popup: a rewarded ad through the ad policy pays the reward.
  GameObject* reward = SimplePopup("PopupRewardInShopPanel", canvas, N_("Free coins"));
  auto* rewardPopup = reward->AddComponent<PopupRewardGoldInShop>();
  sph::Ref<PopupRewardGoldInShop> r(rewardPopup);
  // The text is composed once, at build time: a plusGold of 50 gives "+50". A later change of
  // plusGold would not reach this label.
  Label("amount", reward, "+" + std::to_string(Shop::plusGold), {0.0f, 40.0f}, {400.0f, 100.0f}, 64);
  OnClick(MakeButton("rewardBtn", reward, {0.0f, -160.0f}, {340.0f, 110.0f}, N_("Watch"), "reward_btn"), [r] {
    if (r) r->RewardGoldBtn();
  });
  ui.PopupRewardInShopPanel = reward;
  ui.PopupRewardInShopSuccess = SimplePopup("PopupRewardInShopSuccess", canvas, N_("Reward"));
  GameObject* loading = SimplePopup("PopupRewardLoadingInShopPanel", canvas, N_("Loading ad"));
  Label("tip", loading, N_("Please wait a moment"), {0.0f, 0.0f}, {520.0f, 80.0f}, 40);
  ui.PopupRewardLoadingInShopPanel = loading;
}

// The result page, laid out the way LevelUp finds its parts.
void BuildLevelUp(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("PopupGameEndConfirmPanel", canvas);
  const ResultLayout layout = ResultBox(page, N_("Level Up"), 64);
  layout.score->transform()->SetLocalScale(glm::vec3(0.0f));  // grows in when the page shows
  // ResultBox has already made the reward node, so only its click is added here. It takes the
  // route with an ad, while Next below takes the one without extra gold.
  GameObject* reward = layout.reward;
  OnClick(reward, Controller([](GameManager& gm) { gm.WatchAdPlusGoldBtn(); }));

  GameObject* next = MakeButton("btnNext", page, {0.0f, -440.0f}, {300.0f, 100.0f}, N_("Next"));
  OnClick(next, Controller([](GameManager& gm) { gm.NoPlusGoldBtn(); }));
  GameObject* again = MakeButton("btnTryAgain", page, {0.0f, -560.0f}, {300.0f, 90.0f}, N_("Try again"));
  OnClick(again, Controller([](GameManager& gm) { gm.tryAgain(); }));

  // Only the two buttons are handed over as fields. LevelUp finds its other parts by their place
  // in the tree, so changes to the page's layout have to be checked against it.
  auto* levelUp = page->AddComponent<LevelUp>();
  levelUp->btnNext = next;
  levelUp->btnTryAgain = again;
  ui.PopupGameEndConfirmPanel = page;
}

void BuildRateUs(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("RateUsPanel", canvas);
  GameObject* body = Body(page, {620.0f, 700.0f});
  GameObject* icon = Node("icon", body, {0.0f, 220.0f}, {160.0f, 160.0f});
  sph::Image* iconImage = Picture(icon, "app_icon");
  sph::Text* tip = Label("tip", body, "", {0.0f, 100.0f}, {560.0f, 70.0f}, 44);
  sph::Text* content = Label("content", body, "", {0.0f, 20.0f}, {560.0f, 90.0f}, 32);
  GameObject* sliderObj = Node("slider", body, {0.0f, -100.0f}, {500.0f, 100.0f});
  // The clear picture gives the slider its touch area without showing anything, since the stars
  // themselves are not raycast targets.
  Picture(sliderObj, "stars_bg", CLEAR);
  GameObject* stars = Node("stars", sliderObj, {0.0f, 0.0f}, {500.0f, 100.0f});  // child 0: the five stars
  // Star i is centred at -200 + 100 × i, so five stars run from -200 to 200. Each is 90 wide in a
  // slot of 100, and the slots together fill the slider's 500, one fifth per star. All start
  // switched off, so the row is empty at first.
  for (int i = 0; i < RateUs::STAR_COUNT; ++i) {
    GameObject* star = Node("star" + std::to_string(i), stars, {-200.0f + 100.0f * i, 0.0f}, {90.0f, 90.0f});
    Picture(star, "star")->raycastTarget = false;
    star->SetActive(false);
  }
  // Left interactable and without a fillRect, unlike the home screen's progress bar: this slider
  // takes the player's input, and the stars stand in for a fill.
  sliderObj->AddComponent<sph::Slider>();

  auto* rate = page->AddComponent<RateUs>();
  // The tip and content labels above are built empty; their wording is stored on the component
  // beside the labels.
  rate->icon = "app_icon";
  rate->tip = N_("Enjoying the game?");
  rate->content = N_("Slide to rate us");
  rate->iconImage = iconImage;
  rate->tipTxt = tip;
  rate->contentTxt = content;
  sph::Ref<RateUs> r(rate);
  OnClick(MakeButton("btnSubmit", body, {120.0f, -260.0f}, {220.0f, 90.0f}, N_("Submit")), [r] {
    if (r) r->Submit();
  });
  OnClick(MakeButton("btnClose", body, {-120.0f, -260.0f}, {220.0f, 90.0f}, N_("Later")), [r] {
    if (r) r->Closed();
  });
  ui.RateUsPanel = page;
}

void BuildSettings(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("SettingPanel", canvas);
  GameObject* body = Body(page, {560.0f, 520.0f});
  Label("title", body, N_("Settings"), {0.0f, 190.0f}, {400.0f, 80.0f}, 52);
  Label("soundTxt", body, N_("Sound"), {-110.0f, 60.0f}, {220.0f, 70.0f});
  Label("vibrateTxt", body, N_("Vibration"), {-110.0f, -60.0f}, {220.0f, 70.0f});
  GameObject* bgm = MakeButton("bgm", body, {140.0f, 60.0f}, {160.0f, 80.0f}, "", "audioOn");
  GameObject* vibrate = MakeButton("vibrate", body, {140.0f, -60.0f}, {160.0f, 80.0f}, "", "vibrateOn");
  GameObject* close = MakeButton("closeBtn", body, {230.0f, 210.0f}, {80.0f, 80.0f}, N_("X"), "close");
  LanguageRow(body, -180.0f);

  auto* hit = page->AddComponent<sph::AudioSource>();
  // The clip is made in place rather than set by name as SceneServices::Source does, so the
  // panel's tap sound does not depend on RegisterClips having run.
  hit->clip = std::make_shared<sph::AudioClip>(
      sph::AudioClip{"setting_tap", 0.12f, sph::AudioClipKind::TONE, 880.0f, 880.0f, 0.6f});
  auto* settings = page->AddComponent<Settting>();
  settings->bgm = bgm;
  settings->vibrate = vibrate;
  settings->hitAudio = hit;
  // All three buttons go through the component, the close button included, so whatever closing
  // involves stays in Settting instead of being a plain hide.
  sph::Ref<Settting> s(settings);
  OnClick(bgm, [s] {
    if (s) s->AudioBtn();
  });
  OnClick(vibrate, [s] {
    if (s) s->VibrateBtn();
  });
  OnClick(close, [s] {
    if (s) s->CloseBtn();
  });
  ui.SettingPanel = page;
}

void BuildLoading(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("PopupLoadingPanel", canvas);
  // The dots label sits where the loading popups look for it: 0/0/0/2.
  GameObject* frame = Node("content", page, {0.0f, 0.0f}, {420.0f, 240.0f});
  Picture(frame, "panel", PANEL_COLOUR);
  GameObject* row = Node("row", frame, {0.0f, 0.0f}, {400.0f, 100.0f});
  GameObject* line = Node("line", row, {0.0f, 0.0f}, {400.0f, 100.0f});
  // The order of these three children is fixed: spinner 0, loadingTxt 1, dotTxt 2. With content,
  // row and line each the first child of its parent, that gives the path 0/0/0/2. Anything new on
  // the line must go after dotTxt, or the popups pick the wrong object.
  Picture(Node("spinner", line, {-150.0f, 0.0f}, {70.0f, 70.0f}), "spinner")->raycastTarget = false;
  Label("loadingTxt", line, N_("Loading"), {10.0f, 0.0f}, {200.0f, 70.0f}, 44);
  Label("dotTxt", line, "", {140.0f, 0.0f}, {80.0f, 70.0f}, 44);
  page->AddComponent<PageLoading>();
  page->AddComponent<PopupLoading>();
  ui.PopupLoadingPanel = page;
}

// The guide: pages in a sliding view (child 0), the page dots (child 1, the
// indicator the view looks for), the Next/Start button and the loading labels
// shown until the button comes.
void BuildGuide(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("PopupNoobGuidePanel", canvas, glm::vec4(0.0f, 0.0f, 0.0f, 0.85f));
  // This has to run before anything else is added to the page, because the view and the dots must
  // become children 0 and 1.
  GuideView(page, {{"guide_steer", N_("Steer"), N_("Drag left and right\nto steer your ball")},
                   {"guide_merge", N_("Merge"), N_("Roll into balls of your\nown number to double it")},
                   {"guide_finish", N_("Finish"), N_("The bigger your ball at\nthe finish, the more\ngold you win")}});

  // The button shares its spot, y -490, with the loading labels, so it stays off while they show.
  // One button and one handler serve every step, as Step is called for Next and Start alike.
  GameObject* next = MakeButton("nextBtn", page, {0.0f, -490.0f}, {320.0f, 110.0f}, N_("Next"));
  next->SetActive(false);
  sph::Text* loading = Label("loadingTxt", page, N_("Loading"), {-20.0f, -490.0f}, {240.0f, 80.0f}, 44);
  sph::Text* dotTxt = Label("dotTxt", page, "", {110.0f, -490.0f}, {80.0f, 80.0f}, 44);
  auto* guide = page->AddComponent<NoobGuide>();
  guide->startBtn = next;
  guide->loadingTxt = loading;
  guide->dotTxt = dotTxt;
  page->AddComponent<PanelGuide>();
  sph::Ref<NoobGuide> g(guide);
  OnClick(next, [g] {
    if (g) g->Step();
  });
  ui.PopupNoobGuidePanel = page;
}

void BuildNewLoading(GameObject* canvas, UIManager& ui) {
  GameObject* page = Page("PopupNewLoadingPanel", canvas, PANEL_COLOUR);
  Picture(Node("logo", page, {0.0f, 200.0f}, {300.0f, 300.0f}), "app_icon")->raycastTarget = false;
  sph::Text* loading = Label("loadingTxt", page, N_("Loading"), {-20.0f, -200.0f}, {240.0f, 80.0f}, 48);
  sph::Text* dotTxt = Label("dotTxt", page, "", {120.0f, -200.0f}, {80.0f, 80.0f}, 48);
  // Placed at y -200, where the loading labels are, so it takes their place rather than appearing
  // beside them.
  GameObject* start = MakeButton("startBtn", page, {0.0f, -200.0f}, {320.0f, 110.0f}, N_("Start"));
  start->SetActive(false);  // comes with the ad, or 7 s after the screen first shows
  auto* screen = page->AddComponent<NewLoading>();
  screen->startBtn = start;
  screen->loadingTxt = loading;
  screen->dotTxt = dotTxt;
  page->AddComponent<PanelNewLoading>();
  sph::Ref<NewLoading> n(screen);
  OnClick(start, [n] {
    if (n) n->startClick();
  });
  ui.PopupNewLoadingPanel = page;
}

// The quit offer and its success popup, laid out the way they find their
// labels: content/box/texts holds the icon, then the title (and the content).
void BuildQuit(GameObject* canvas, UIManager& ui) {
  GameObject* quit = Page("PopupApplicationQuitPanel", canvas);
  // Body's result must already have a child 0: box is hung under that child and texts under box,
  // which gives the depth the popup expects. The icon is then added before the title and content,
  // keeping their child positions at 1 and 2.
  GameObject* texts = Node("texts", Node("box", Body(quit, {600.0f, 620.0f})->transform()->GetChild(0)->gameObject(),
                                          {0.0f, 0.0f}, {600.0f, 620.0f}),
                           {0.0f, 80.0f}, {560.0f, 400.0f});
  Picture(Node("coin", texts, {0.0f, 130.0f}, {120.0f, 120.0f}), "coin")->raycastTarget = false;
  Label("title", texts, N_("Before you go"), {0.0f, 20.0f}, {540.0f, 80.0f}, 52);
  // The number picks the singular or plural form and the string fills {0}: a rewardGold of 1 reads
  // "Watch an ad to get 1 coin", 20 reads "Watch an ad to get 20 coins".
  Label("content", texts, "", {0.0f, -80.0f}, {540.0f, 100.0f}, 36)
      ->SetMessage(sph::Message::Plural("Watch an ad to get {0} coin", "Watch an ad to get {0} coins",
                                        static_cast<uint64_t>(PopupApplicationQuit::rewardGold),
                                        {std::to_string(PopupApplicationQuit::rewardGold)}));
  auto* popup = quit->AddComponent<PopupApplicationQuit>();
  sph::Ref<PopupApplicationQuit> q(popup);
  // The buttons go on the page and not into texts, so they leave the child positions of the labels
  // alone.
  OnClick(MakeButton("watchBtn", quit, {0.0f, -200.0f}, {340.0f, 110.0f}, N_("Watch"), "reward_btn"), [q] {
    if (q) q->WatchBtn();
  });
  OnClick(MakeButton("closeBtn", quit, {250.0f, 260.0f}, {80.0f, 80.0f}, N_("X"), "close"), [q] {
    if (q) q->CloseBtn();
  });
  ui.PopupApplicationQuitPanel = quit;

  GameObject* success = Page("PopupApplicationQuitPanelSuccess", canvas);
  GameObject* line = Node("texts", Node("box", Body(success, {600.0f, 460.0f})->transform()->GetChild(0)->gameObject(),
                                         {0.0f, 0.0f}, {600.0f, 460.0f}),
                          {0.0f, 60.0f}, {560.0f, 260.0f});
  // Again the coin comes first, which makes the label child 1 of texts. The label is built empty.
  Picture(Node("coin", line, {0.0f, 80.0f}, {120.0f, 120.0f}), "coin")->raycastTarget = false;
  Label("label", line, "", {0.0f, -40.0f}, {540.0f, 80.0f}, 48);
  auto* done = success->AddComponent<PopupApplicationQuitSuccess>();
  sph::Ref<PopupApplicationQuitSuccess> d(done);
  OnClick(MakeButton("closeBtn", success, {0.0f, -150.0f}, {300.0f, 100.0f}, N_("OK")), [d] {
    if (d) d->CloseBtn();
  });
  ui.PopupApplicationQuitPanelSuccess = success;
}

}  // namespace

// The returned pointer belongs to the canvas object, which holds the component; the caller does
// not delete it.
UIManager* RunnerUi::Build() {
  GameObject* canvas = sph::CreateUiObject("Canvas");
  canvas->SetActive(false);  // everything wakes at the end, fields in place
  canvas->AddComponent<sph::Canvas>();
  auto* ui = canvas->AddComponent<UIManager>();

  BuildHome(canvas, *ui);
  BuildShop(canvas, *ui);
  // The head bar after the shop, so the player's gold reads above the shop's
  // backdrop (and its small popups) while the shop spends it; the result
  // pages, dialogs and start-up covers built later still lie over it.
  BuildHeadBar(canvas, *ui);

  GameObject* done = Page("PopupGameDonePanel", canvas);
  Label("title", Body(done, {600.0f, 300.0f}), N_("Level completed"), {0.0f, 0.0f}, {560.0f, 100.0f}, 56);
  ui->PopupGameDonePanel = done;
  BuildLevelUp(canvas, *ui);
  GameObject* success = Page("PopupGameEndSuccessanel", canvas);
  Body(success, {600.0f, 300.0f});
  ui->PopupGameEndSuccessanel = success;
  GameObject* fail = Page("PopupGameFailPanel", canvas);
  Label("title", Body(fail, {600.0f, 300.0f}), N_("Fail"), {0.0f, 0.0f}, {560.0f, 100.0f}, 56);
  ui->PopupGameFailPanel = fail;
  BuildRateUs(canvas, *ui);
  BuildSettings(canvas, *ui);

  BuildGuide(canvas, *ui);
  // The cover of the first frames, under the start screen: the restart-loading
  // step takes it away (or changes scene at level 1).
  GameObject* cover = Page("firstImg", canvas, glm::vec4(1.0f));
  // Page's own image is reused for the splash. The page colour is opaque white so that the picture
  // is not tinted or dimmed.
  cover->GetComponent<sph::Image>()->sprite = "splash";
  cover->AddComponent<BannerHandler>();
  ui->firstImg = cover;
  BuildNewLoading(canvas, *ui);
  // The banner waits for the start-up covers: each asks for it as it goes.
  ui->PopupNewLoadingPanel->AddComponent<BannerHandler>();
  // Every opening of the runner starts behind its start screen.
  cover->SetActive(true);
  // The canvas is still inactive, so these two calls only mark the pages as on; they wake with
  // everything else when the canvas is activated below.
  ui->PopupNewLoadingPanel->SetActive(true);
  // Built after the start-up covers, so the quit offer, the dialogs and the loading page can
  // appear over them.
  BuildQuit(canvas, *ui);

  ui->PopupDialog = Dialog<PageDialogOld>("PopupDialog", canvas);
  // Needs the dialog from the line before; the exit dialog gets no such pictures.
  PictureStages::AddFailPictures(ui->PopupDialog.Get());
  ui->PopupExitDialog = Dialog<PopupDialog>("PopupExitDialog", canvas);
  BuildLoading(canvas, *ui);

  // Created after every other page, so that when shown it lies over all of them.
  GameObject* blocker = Page("fullLoading", canvas);
  ui->fullLoading = blocker;
  // Where the front end puts toasts: the middle centre of the screen.
  Node("ToastAnchor", canvas, {0.0f, 0.0f}, {600.0f, 120.0f});

  // From here on components wake with their fields in place. Anything added to the canvas after
  // this line would wake at once, before its fields could be set.
  canvas->SetActive(true);
  return ui;
}
