/*
 * Runs a GameManager in a small hand-built scene and checks what it leaves in the preferences, the
 * popups, the analytics log and the ad log. A case first writes its preferences and sets up ads if
 * it needs them, then calls Build, and then drives the game through the manager's methods, the
 * dialogs' buttons or the Back key while stepping the engine. Time moves only when frames are run,
 * so the waits are exact enough to test on both sides of a limit. Preferences, ads, analytics and
 * the quit hooks are static and outlive a scene, which is why the fixture resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob.h"
#include "ads/FollowGameAd.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "economy/CoinsManager.h"
#include "level/Maker.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Prefs.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "screens/PageDialogOld.h"
#include "screens/PageLoading.h"
#include "screens/PopupDialog.h"
#include "screens/UIManager.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;
using E_UI = Constants::E_UI;
using sph::AnalyticsSdk;
using sph::Prefs;

namespace {

// Height on the z axis of the last waypoint. The waypoints lie on a straight line from zero, so
// this is also the length of the course.
constexpr float COURSE_END_Z = 100.0f;

// A built-in course: root tagged "PathCreator" with its waypoint controller,
// the road group first (two textured cubes), then the waypoint list. The
// course index is written on the first road cube's label to tell copies apart.
sph::Prefab Course(int index) {
  // The index is captured by value because the lambda runs later, whenever a copy of the course is
  // made. The road has to be created before the waypoints, since other code here reaches it as
  // child 0.
  return sph::Prefab("course" + std::to_string(index), "PathCreator", 0, [index](sph::GameObject& root) {
    auto* road = sph::CreateObject("road", root.transform());
    for (int i = 0; i < 2; ++i) {
      auto* cube = sph::CreateObject("cube", road->transform());
      cube->AddComponent<sph::MeshRenderer>()->material().numberLabel = index;
    }
    auto* way = sph::CreateObject("wayPoints", root.transform());
    const float zs[] = {0.0f, 50.0f, COURSE_END_Z};
    for (int i = 0; i < 3; ++i)
      sph::CreateObject("p" + std::to_string(i), way->transform())->transform()->SetPosition({0.0f, 0.0f, zs[i]});
    auto* list = way->AddComponent<WayPoint>();
    root.AddComponent<WayPointContro>()->waypoint = list;
  });
}

sph::GameObject* Child(sph::GameObject* parent, const std::string& name, bool active = true) {
  auto* o = sph::CreateObject(name, parent ? parent->transform() : nullptr);
  o->SetActive(active);
  return o;
}

// Works for any dialog type with yesBtn, noBtn, title and content. The object is hidden from the
// start, so all four are in place before anything shows it.
template <class Dialog>
Dialog* MakeDialog(sph::GameObject* parent, const std::string& name) {
  auto* o = Child(parent, name, false);
  auto* d = o->AddComponent<Dialog>();
  d->yesBtn = Child(o, "yesBtn");
  d->noBtn = Child(o, "noBtn");
  d->title = Child(o, "title")->AddComponent<sph::Text>();
  d->content = Child(o, "content")->AddComponent<sph::Text>();
  return d;
}

// The simulated ad network: loads answer after `latency` seconds, ads play
// for `length` seconds, and the simulated user watches as `watch` says.
sph::AdBehaviour Ads(sph::AdBehaviour::Watch watch = sph::AdBehaviour::Watch::FULL, double latency = 1.0,
                     double length = 2.0) {
  sph::AdBehaviour b;
  b.latencySeconds = latency;
  b.lengthSeconds = length;
  b.watch = watch;
  return b;
}

// Rewarded ads that opened on screen so far.
int RewardedShown() {
  int n = 0;
  // Only an ad that really opened counts; one that loaded and then failed to show adds nothing.
  for (const auto& e : sph::AdNetwork::LoggedEvents())
    if (e.format == sph::AdFormat::REWARDED && e.event == "opening") ++n;
  return n;
}

// The runner scene cut down to what the controller talks to.
struct RunnerFixture : ::testing::Test {
  RunnerFixture() {
    sph::Log::SetEcho(false);
    Prefs::OpenInMemory();
    AnalyticsSdk::Reset();
    AnalyticsSdk::Configure({sph::AnalyticsDependencyStatus::Available(), 0.0, false});
    sph::AdNetwork::Reset();
    sph::Network::SetReachable(true);
    // A case may leave behind a lambda that refers to its own local counter, so the hook is
    // dropped before the next scene could call it.
    GameManager::quitAction = nullptr;
    GameManager::quitRequested = false;
    engine.SetInputSource(input);
  }
  ~RunnerFixture() override {
    sph::AdNetwork::Reset();
    sph::Network::SetReachable(true);
    AnalyticsSdk::Reset();
  }

  // The runner's ad client and mode adapter over the simulated network
  // (before Build, as in the scene).
  void UseAds(const sph::AdBehaviour& behaviour) {
    sph::AdNetwork::Configure(behaviour);
    sph::CreateObject("AdServices")->AddComponent<AdMob>();
    sph::CreateObject("FollowGameAd")->AddComponent<FollowGameAd>();
  }

  // Creates analytics, the user interface, the player and the manager, in that order. Canvas,
  // player and manager are kept inactive while their fields are filled and switched on afterwards,
  // so whatever runs on activation finds them complete. Anything a case wants read at start, such
  // as LEVEL or GOLD, must be stored before this call.
  void Build() {
    auto* analytics = sph::CreateObject("Firebase");
    analytics->AddComponent<FirebaseManager>();
    analytics->AddComponent<GameFirebase>();

    auto* canvas = sph::CreateObject("Canvas");
    canvas->SetActive(false);
    ui = canvas->AddComponent<UIManager>();
    ui->PopupDialog = MakeDialog<PageDialogOld>(canvas, "PopupDialog")->gameObject();
    ui->PopupExitDialog = MakeDialog<PopupDialog>(canvas, "PopupExitDialog")->gameObject();
    auto* loading = Child(canvas, "PopupLoadingPanel", false);
    loading->AddComponent<PageLoading>();
    ui->PopupLoadingPanel = loading;
    auto* endPage = Child(canvas, "PopupGameEndConfirmPanel", false);
    rewardBtn = Child(endPage, "btnReward")->AddComponent<sph::Button>();
    nextBtn = Child(endPage, "btnNext")->AddComponent<sph::Button>();
    tryAgainBtn = Child(endPage, "btnTryAgain")->AddComponent<sph::Button>();
    ui->PopupGameEndConfirmPanel = endPage;
    ui->fullLoading = Child(canvas, "fullLoading", false);
    ui->PlayPanel = Child(canvas, "PlayPanel");
    auto* bar = Child(canvas, "HeadBar");
    bar->SetActive(false);
    coins = bar->AddComponent<CoinsManager>();
    coins->maxCoins = 0;
    bar->SetActive(true);
    canvas->SetActive(true);

    auto* playerObj = sph::CreateObject("Player");
    playerObj->SetActive(false);
    auto* holder = Child(playerObj, "holder");
    // The holder gets one child per ball value in the array's order, so childBallID is an index
    // into these children: 0 is the 2, 3 is the 16 and 10 is the 2048. Only the 2 starts visible.
    for (int v : Player::SCORE_BALL) {
      auto* ball = Child(holder, std::to_string(v), v == 2);
      ball->SetTag(std::to_string(v));
    }
    Child(playerObj, "finishShow", false);
    player = playerObj->AddComponent<Player>();
    for (int i = 0; i < Player::STATIC_COURSES; ++i) player->pathCreator.push_back(Course(i));
    playerObj->SetActive(true);

    auto* gmObj = sph::CreateObject("GameManager");
    gmObj->SetActive(false);
    gm = gmObj->AddComponent<GameManager>();
    // Only the first camera starts active, which lets a case see whether a replay has returned to
    // it.
    for (int i = 0; i < 3; ++i) gm->vCam[static_cast<size_t>(i)] = Child(nullptr, "vCam" + std::to_string(i), i == 0)->AddComponent<sph::VirtualCamera>();
    gm->roadTextures = {"road0", "road1"};
    gmObj->SetActive(true);
    // One frame passes before Build returns, so a case sees the state after start-up.
    engine.Frame(0.02);
  }

  // Seconds of game time in 1/60 s frames.
  void Run(double seconds) { engine.RunFor(seconds, 1.0 / 60.0); }

  // Reads the object's own switch and ignores its parents; an empty reference counts as not shown.
  bool Shown(const sph::Ref<sph::GameObject>& o) const { return o && o->activeSelf(); }
  std::string DialogTitle() const { return ui->PopupDialog->GetComponent<PageDialogOld>()->title->text; }
  PageDialogOld* Dialog() const { return ui->PopupDialog->GetComponent<PageDialogOld>(); }

  // Counts events of this name that carry the action in their m_name parameter. Other parameters
  // are ignored, and an event counts once at most.
  size_t Reports(const std::string& event, const std::string& action) const {
    size_t n = 0;
    for (const auto& e : AnalyticsSdk::LoggedEvents())
      if (e.name == event && std::any_of(e.parameters.begin(), e.parameters.end(),
                                         [&](const auto& p) { return p.name == "m_name" && p.value == action; }))
        ++n;
    return n;
  }

  // The course index shown by the current course copy.
  int CourseOnRoad() const {
    auto* path = engine.FindWithTag("PathCreator");
    // Without a course on the road the answer is -1, which no built-in course uses as its label.
    if (!path) return -1;
    return *path->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<sph::MeshRenderer>()->material().numberLabel;
  }

  // Wins the run with the current ball and waits for the result page.
  void Win() {
    gm->PlayTab();
    engine.Frame(0.02);
    gm->GameEnd(player->transform());
    Run(1.6);
    ASSERT_TRUE(Shown(ui->PopupGameEndConfirmPanel));
  }

  sph::Engine engine;
  // Shared with the engine, so a case can press Back after the scene is built.
  std::shared_ptr<sph::ScriptedInput> input = std::make_shared<sph::ScriptedInput>();
  UIManager* ui = nullptr;
  CoinsManager* coins = nullptr;
  Player* player = nullptr;
  GameManager* gm = nullptr;
  sph::Button* rewardBtn = nullptr;
  sph::Button* nextBtn = nullptr;
  sph::Button* tryAgainBtn = nullptr;
};

TEST_F(RunnerFixture, AnEmptyStoreStartsAtLevelOneAndCreatesTheShopTabs) {
  Build();
  // The fallback is 0, so reading 1 proves that the level was written to the store and not merely
  // assumed.
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 1);
  EXPECT_EQ(gm->level, 1);
  EXPECT_EQ(Prefs::GetString("shop_1"), "0");
  EXPECT_EQ(Prefs::GetString("shop_2"), "0");
  EXPECT_TRUE(gm->IsStopped());
}

TEST_F(RunnerFixture, AStoredLevelAndShopTabAreKept) {
  Prefs::SetInt("LEVEL", 7);
  Prefs::SetString("shop_1", "0,2");
  Prefs::SetInt("shop_1_cur", 2);
  Build();
  EXPECT_EQ(gm->level, 7);
  EXPECT_EQ(Prefs::GetString("shop_1"), "0,2");
  EXPECT_EQ(Prefs::GetInt("shop_1_cur", 0), 2);
}

TEST_F(RunnerFixture, NextLevelStepsTheCourseIndexAndWrapsAfterTheLastCourse) {
  Build();
  const int n = Maker::getMapCount();
  ASSERT_GE(n, Player::STATIC_COURSES);
  struct Case {
    int from, storedAfter;
  };
  // From the last built-in course the next index is a map (or course 0 when
  // there are no maps); from the last course of all it is course 0.
  const Case cases[] = {{2, 3}, {n - 1, 0}};
  for (const auto& c : cases) {
    player->pathCreatorID = c.from;
    // Taken afresh in each round, because every NextLevel call raises the level by one.
    const int level = gm->level;
    gm->NextLevel();
    engine.Frame(0.02);
    EXPECT_EQ(Prefs::GetInt("PATHCREATORID", -1), c.storedAfter) << c.from;
    EXPECT_EQ(player->pathCreatorID, c.storedAfter) << c.from;
    EXPECT_EQ(Prefs::GetInt("LEVEL", 0), level + 1);
    // Only the built-in courses carry their index as a road label, so the road itself is checked
    // for those alone.
    if (c.storedAfter < Player::STATIC_COURSES) {
      EXPECT_EQ(CourseOnRoad(), c.storedAfter) << c.from;
    }
    // The old course must be gone by now. With two tagged roots left, a search by tag could return
    // the wrong one.
    EXPECT_EQ(engine.FindGameObjectsWithTag("PathCreator").size(), 1u);
  }
}

TEST_F(RunnerFixture, GenerateWorldLaysOutAFreshBallAndRoad) {
  Prefs::SetInt("road_index", 1);
  Build();
  // Leaves the scene as a run might: the fifth ball, value 32, is shown instead of the first and
  // the holder is lifted. GenerateWorld has to undo each of these.
  player->childBallID = 4;
  player->Holder()->GetChild(0)->gameObject()->SetActive(false);
  player->Holder()->GetChild(4)->gameObject()->SetActive(true);
  player->Holder()->SetLocalPosition({0.0f, 5.0f, 0.0f});
  gm->curRoadTextureIndex = 1;
  gm->GenerateWorld();

  EXPECT_EQ(player->childBallID, 0);
  EXPECT_EQ(player->_distanceTravelled, GameManager::START_DISTANCE);
  // The distance left to travel is the course length of 100 less the distance at which the ball
  // starts.
  EXPECT_FLOAT_EQ(gm->maxDistance, COURSE_END_Z - GameManager::START_DISTANCE);
  EXPECT_EQ(player->Holder()->LocalPosition(), glm::vec3(0.0f));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(player->Holder()->GetChild(i)->gameObject()->activeSelf(), i == 0) << i;
  EXPECT_EQ(player->Holder()->GetChild(0)->LocalPosition(), glm::vec3(0.0f, 6.0f, 0.0f));
  auto* road = engine.FindWithTag("PathCreator")->transform()->GetChild(0);
  for (auto* cube : road->Children())
    EXPECT_EQ(cube->gameObject()->GetComponent<sph::MeshRenderer>()->material().mainTexture, "road1");
}

TEST_F(RunnerFixture, ARoadTextureBeyondTheListFallsBackToTheFirst) {
  Build();
  // The list has two textures, so index 9 lies outside it. The replacement index is also stored,
  // so the bad one does not come back at the next start.
  gm->SwitchRoadTexture(9, false);
  EXPECT_EQ(gm->curRoadTextureIndex, 0);
  EXPECT_EQ(Prefs::GetInt("road_index", -1), 0);
}

TEST_F(RunnerFixture, RateUsComesOnlyOnItsLevelsAndOnlyUntilRated) {
  Build();
  struct Case {
    int level, rate;
    bool want;
  };
  // Level 5 appears twice: unrated it asks, with a stored rate of 4 it does not, so only the
  // rating can explain the last row.
  const Case cases[] = {{5, 0, true}, {15, 0, true}, {20, 0, false}, {70, 0, true}, {71, 0, false}, {5, 4, false}};
  for (const auto& c : cases) {
    gm->level = c.level;
    Prefs::SetInt("rate", c.rate);
    EXPECT_EQ(gm->needRateUs(), c.want) << c.level << " rate " << c.rate;
  }
}

TEST_F(RunnerFixture, BackOnTheHomePageAsksOnceAndYesQuits) {
  Build();
  int quits = 0;
  GameManager::quitAction = [&] { ++quits; };
  // Both presses are queued before the frames run. A single NoBtn then leads back to NORMAL, so
  // the second press did not stack another question.
  input->Back();
  input->Back();
  engine.RunFrames(3);
  EXPECT_EQ(gm->e_UI, E_UI::QUIT);
  auto* exit = ui->PopupExitDialog->GetComponent<PopupDialog>();
  EXPECT_EQ(exit->title->text, "Info");
  EXPECT_EQ(exit->content->text, "Do you want exit game ?");
  exit->NoBtn();
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_EQ(quits, 0);

  input->Back();
  engine.RunFrames(2);
  ui->PopupExitDialog->GetComponent<PopupDialog>()->YesBtn();
  EXPECT_EQ(quits, 1);
}

TEST_F(RunnerFixture, WithoutAQuitActionYesRaisesTheQuitRequest) {
  Build();
  input->Back();
  engine.RunFrames(2);
  // The fixture cleared quitAction, so the answer has no function to call and sets the flag
  // instead.
  ui->PopupExitDialog->GetComponent<PopupDialog>()->YesBtn();
  EXPECT_TRUE(GameManager::quitRequested);
}

TEST_F(RunnerFixture, BackDuringPlayOrAfterTheFinishLineDoesNothing) {
  Build();
  gm->PlayTab();
  input->Back();
  engine.RunFrames(2);
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_FALSE(Shown(ui->PopupExitDialog));

  // Sets up the moment between crossing the line and the result page: the run has stopped, as on
  // the home page, and only the finish flag tells the two apart.
  gm->_isStopped = true;
  gm->_finishLineOn = true;
  input->Back();
  engine.RunFrames(2);
  EXPECT_FALSE(Shown(ui->PopupExitDialog));

  // The next level's home page listens to the Back key again.
  gm->NextLevel();
  engine.RunFrames(2);
  input->Back();
  engine.RunFrames(2);
  EXPECT_TRUE(Shown(ui->PopupExitDialog));
}

TEST_F(RunnerFixture, PlayNeedsTheHomeStateWithNoOverlay) {
  Build();
  gm->e_UI = E_UI::SETTING;
  gm->PlayTab();
  EXPECT_TRUE(gm->IsStopped());
  EXPECT_EQ(Reports("page_home", "tap_play"), 0u);

  gm->e_UI = E_UI::NORMAL;
  gm->PlayTab();
  EXPECT_FALSE(gm->IsStopped());
  EXPECT_FALSE(Shown(ui->PlayPanel));
  // The count of one report below covers both taps, so a tap during a run is neither obeyed nor
  // logged.
  gm->PlayTab();  // already playing
  engine.Frame(0.02);
  EXPECT_EQ(Reports("page_home", "tap_play"), 1u);
}

// ---- the skip-level flow ----

TEST_F(RunnerFixture, DecliningTheSkipOfferRestartsTheSameLevel) {
  Prefs::SetInt("LEVEL", 4);
  Build();
  gm->PlayTab();
  gm->GameFail();
  EXPECT_EQ(DialogTitle(), "Fail");
  EXPECT_EQ(Dialog()->content->text, "Watch ad to skip level");
  Dialog()->NoBtn();
  engine.Frame(0.02);
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::NORMAL);
  // The restart is marked as a retry, while the level stays at 4 and the course at 0.
  EXPECT_TRUE(gm->isRetry);
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 4);
  EXPECT_EQ(CourseOnRoad(), 0);
  EXPECT_EQ(Reports("page_fail", "tap_retry"), 1u);
}

TEST_F(RunnerFixture, WithoutAnAdapterTheSkipOfferTimesOutIntoItsDialog) {
  Build();
  gm->GameFail();
  Dialog()->YesBtn();
  engine.Frame(0.02);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::DEAD_LOADING);
  EXPECT_TRUE(Shown(ui->PopupLoadingPanel));
  // No ad adapter exists here, so only the loading page's own limit can end the wait. It is still
  // waiting after about 7.5 s and has given up by about 8.5 s.
  Run(7.5);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::DEAD_LOADING);
  Run(1.0);
  EXPECT_EQ(DialogTitle(), "Loading ads timeoutout");
  EXPECT_EQ(Dialog()->content->text, "Do you wanna continue?");
  // The two states part here: the status drops back to NORMAL, while the page state stays DEAD
  // because the dialog still needs an answer.
  EXPECT_EQ(gm->e_UI, E_UI::DEAD);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::NORMAL);

  Dialog()->YesBtn();  // try again: back behind the loading page
  engine.Frame(0.02);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::DEAD_LOADING);
}

TEST_F(RunnerFixture, AnEarnedSkipWaitsForItsAdAndAdvancesLikeAWin) {
  Prefs::SetInt("LEVEL", 3);
  UseAds(Ads());
  Build();
  gm->GameFail();
  Dialog()->YesBtn();
  Run(0.5);
  EXPECT_EQ(gm->e_GAMESTATUS, E_GAMESTATUS::DEAD_LOADING);  // the load takes a second
  EXPECT_TRUE(Shown(ui->PopupLoadingPanel));
  // At 1.5 s the load, which takes 1 s, has finished and the 2 s ad is running. The ad pauses the
  // engine, and the cover has replaced the loading page.
  Run(1.0);
  EXPECT_TRUE(engine.IsPausedBy(sph::PauseSource::FULL_SCREEN_AD));
  EXPECT_FALSE(Shown(ui->PopupLoadingPanel));
  EXPECT_TRUE(Shown(ui->fullLoading));
  Run(3.0);  // the ad plays out, the app comes back, the outcome is settled
  EXPECT_FALSE(engine.IsApplicationPaused());
  EXPECT_EQ(RewardedShown(), 1);
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 4);
  // Advancing steps both values: the level goes from 3 to 4 and the course from 0 to 1.
  EXPECT_EQ(Prefs::GetInt("PATHCREATORID", -1), 1);
  EXPECT_EQ(CourseOnRoad(), 1);
  EXPECT_FALSE(Shown(ui->fullLoading));
  // Hiding the loading page after the load ran its time-out callback: the
  // flow had moved on, so no time-out dialog came of it.
  EXPECT_FALSE(Shown(ui->PopupDialog));
}

TEST_F(RunnerFixture, ASkipAdClosedEarlyAsksAgainWithTheCoverDown) {
  UseAds(Ads(sph::AdBehaviour::Watch::EARLY));
  Build();
  gm->GameFail();
  Dialog()->YesBtn();
  Run(4.0);
  // The ad did open, so it is counted, but closing it early earns no skip and the player is asked
  // again.
  EXPECT_EQ(RewardedShown(), 1);
  EXPECT_EQ(DialogTitle(), "Ads error");
  EXPECT_FALSE(Shown(ui->fullLoading));
  Dialog()->NoBtn();
  engine.Frame(0.02);
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  // Declining restarts level 1 instead of advancing.
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 1);
}

TEST_F(RunnerFixture, ASkipAdThatFailsToShowEndsInItsDialogNotUnderTheCover) {
  sph::AdBehaviour b = Ads();
  // The load still succeeds; it is the showing that fails, so no opening is logged.
  b.showError = true;
  UseAds(b);
  Build();
  gm->GameFail();
  Dialog()->YesBtn();
  // Six seconds is less than the loading page's limit, so the dialog comes from the failed ad and
  // not from a time-out.
  Run(6.0);
  EXPECT_EQ(RewardedShown(), 0);
  EXPECT_EQ(DialogTitle(), "Ads error");
  EXPECT_TRUE(Shown(ui->PopupDialog));
  EXPECT_FALSE(Shown(ui->fullLoading));
}

// ---- the finish: plain gold, triple gold ----

TEST_F(RunnerFixture, PlainNextPaysAtOnceAndAdvancesAfterTheCountAndHalfASecond) {
  Prefs::SetInt("GOLD", 100);
  Prefs::SetInt("LEVEL", 6);
  Build();
  Win();
  // The ball index is set after the win, because the payment looks at the ball held when the
  // button is pressed.
  player->childBallID = 3;  // ball 16: 40 gold
  gm->NoPlusGoldBtn();
  // The store has the full sum at once, 100 + 40, while the head bar is still counting up to it.
  EXPECT_EQ(Prefs::GetInt("GOLD", 0), 140);
  EXPECT_FALSE(rewardBtn->interactable());
  EXPECT_FALSE(nextBtn->interactable());
  EXPECT_FALSE(tryAgainBtn->interactable());  // tapped now it would pay a second time
  // The head bar counts for 2 s, then half a second passes before the next level.
  Run(1.9);
  // The checks fall at 1.9, 2.1, 2.4 and 2.6 s after the tap. They bracket the end of the count at
  // 2 s and the level change at 2.5 s.
  EXPECT_LT(coins->Coins(), 140);
  Run(0.2);
  EXPECT_EQ(coins->Coins(), 140);
  Run(0.3);
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 6);
  Run(0.2);
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 7);
  EXPECT_FALSE(Shown(ui->PopupGameEndConfirmPanel));
  EXPECT_EQ(Prefs::GetInt("GOLD", 0), 140);
  EXPECT_EQ(Reports("page_finish", "tap_next"), 1u);
}

TEST_F(RunnerFixture, ATripleGoldAttemptThatTimesOutLeavesTheGoldAndThePage) {
  Prefs::SetInt("GOLD", 50);
  Build();
  Win();
  gm->WatchAdPlusGoldBtn();
  // With no adapter in the scene the attempt can only time out. It must leave the 50 gold as it
  // was and give all three buttons back, or the player would be stuck on the page.
  Run(8.5);
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  EXPECT_EQ(Prefs::GetInt("GOLD", 0), 50);
  ASSERT_NE(sph::Toast::Current(), nullptr);
  EXPECT_EQ(sph::Toast::Current()->message, "Loading ads timeout");
  EXPECT_EQ(sph::Toast::Current()->position, sph::ToastPosition::MIDDLE);
  EXPECT_TRUE(Shown(ui->PopupGameEndConfirmPanel));
  EXPECT_TRUE(rewardBtn->interactable());
  EXPECT_TRUE(nextBtn->interactable());
  EXPECT_TRUE(tryAgainBtn->interactable());
}

TEST_F(RunnerFixture, TripleGoldOutcomesPayOnceAndAdvance) {
  struct Case {
    const char* label;
    sph::AdBehaviour::Watch watch;
    bool showError;
    int paid;  // for ball 2048 (200 gold)
  };
  // Ball 2048 is worth 200, so a full watch pays 3 × 200 = 600 and the other two rows pay the
  // plain 200. Starting from 10 gold, the store ends at 610 or 210.
  const Case cases[] = {{"watched to the end", sph::AdBehaviour::Watch::FULL, false, 600},
                        {"closed early, \"Show ads error\" answered no", sph::AdBehaviour::Watch::EARLY, false, 200},
                        {"failing to show, \"Show ads error\" answered no", sph::AdBehaviour::Watch::FULL, true, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Prefs::OpenInMemory();
    Prefs::SetInt("LEVEL", 9);
    Prefs::SetInt("GOLD", 10);
    // All rows share one engine, so the previous scene has to be removed at once; otherwise
    // searches by tag would find its objects beside the new ones.
    for (auto* o : engine.AllObjects()) sph::DestroyImmediate(o);
    sph::AdNetwork::Reset();
    sph::AdBehaviour b = Ads(c.watch);
    b.showError = c.showError;
    UseAds(b);
    Build();
    Win();
    player->childBallID = 10;
    gm->WatchAdPlusGoldBtn();
    // Loading takes 1 s and the ad 2 s, so after 4 s each row has its outcome: a reward already
    // paid, or a question waiting.
    Run(4.0);
    EXPECT_FALSE(rewardBtn->interactable());
    EXPECT_FALSE(nextBtn->interactable());
    // Rows without a reward are paid only once the question is answered no.
    if (c.paid != 600) {
      EXPECT_EQ(DialogTitle(), "Show ads error");
      EXPECT_EQ(Dialog()->content->text, "Do you wanna try again?");
      Dialog()->NoBtn();
      EXPECT_EQ(Prefs::GetInt("GOLD", 0), 10 + c.paid) << "paid at the answer";
      // 2 s of counting and half a second more before the next level.
      Run(2.4);
      EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 9);
      Run(0.2);
      EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 10);
    }
    engine.Frame(0.02);
    EXPECT_EQ(Prefs::GetInt("GOLD", 0), 10 + c.paid);
    // This wait outlasts the count and the pause after it. The gold and the level must come out
    // the same, which rules out a second payment or a second advance.
    Run(2.7);
    EXPECT_EQ(Prefs::GetInt("GOLD", 0), 10 + c.paid);
    EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 10);
    EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
    // An ad closed early still opened and counts as shown; one that fails to show does not.
    EXPECT_EQ(RewardedShown(), c.showError ? 0 : 1);
  }
}

TEST_F(RunnerFixture, ATripleGoldRetryThatTimesOutGivesThePageBack) {
  Prefs::SetInt("GOLD", 50);
  UseAds(Ads(sph::AdBehaviour::Watch::EARLY));
  Build();
  Win();
  gm->WatchAdPlusGoldBtn();
  Run(4.0);
  ASSERT_EQ(DialogTitle(), "Show ads error");
  sph::AdBehaviour none = Ads();
  none.fill = sph::AdBehaviour::Fill::NEVER;
  // Changing the network while the scene is running affects the next request, so the first attempt
  // gets an ad and the retry gets none.
  sph::AdNetwork::Configure(none);
  Dialog()->YesBtn();  // try again: this time no ad comes
  Run(8.5);
  ASSERT_NE(sph::Toast::Current(), nullptr);
  EXPECT_EQ(sph::Toast::Current()->message, "Loading ads timeout");
  EXPECT_EQ(gm->e_UI, E_UI::NORMAL);
  // Neither attempt has paid anything, not even the plain gold, because the player has not yet
  // settled for it.
  EXPECT_EQ(Prefs::GetInt("GOLD", 0), 50);
  EXPECT_TRUE(rewardBtn->interactable());
  EXPECT_TRUE(nextBtn->interactable());
  EXPECT_TRUE(tryAgainBtn->interactable());
}

TEST_F(RunnerFixture, TryAgainFromTheFinishPaysThePlainGoldAndReplays) {
  Prefs::SetInt("GOLD", 5);
  Prefs::SetInt("LEVEL", 8);
  Build();
  Win();
  player->childBallID = 1;
  gm->tryAgain();
  // Ball index 1 is worth 20 gold, so 5 becomes 25. The replay pays just as plain next does, but
  // the level stays at 8.
  EXPECT_EQ(Prefs::GetInt("GOLD", 0), 25);
  EXPECT_EQ(Prefs::GetInt("LEVEL", 0), 8);
  EXPECT_FALSE(Shown(ui->PopupGameEndConfirmPanel));
  EXPECT_TRUE(gm->vCam[0]->gameObject()->activeSelf());
  engine.Frame(0.02);
  EXPECT_EQ(Reports("page_finish", "tap_retry"), 1u);
}

TEST_F(RunnerFixture, BurstColoursFollowTheBallValue) {
  Build();
  auto* burst = sph::CreateObject("burst");
  auto* ps = burst->AddComponent<sph::ParticleSystem>();
  auto* inner = sph::CreateObject("inner", burst->transform())->AddComponent<sph::ParticleSystem>();
  struct Case {
    const char* tag;
    glm::vec4 want;
  };
  const glm::vec4 white(1.0f);
  // Both systems start white so that the first row, whose tag is no number, can show that the
  // colours are left alone. That row has to stay first, since later rows overwrite the white.
  ps->main.startColor = inner->main.startColor = white;
  const Case cases[] = {
      {"not a number", white},
      {"2", {0.0f, 254 / 255.0f, 230 / 255.0f, 1.0f}},
      {"256", {1.0f, 237 / 255.0f, 53 / 255.0f, 1.0f}},
      {"2048", {1.0f, 6 / 255.0f, 33 / 255.0f, 1.0f}},
  };
  for (const auto& c : cases) {
    gm->SetBoomParticleColor(burst, c.tag);
    EXPECT_EQ(ps->main.startColor, c.want) << c.tag;
    // The nested system must change along with the one on the root object.
    EXPECT_EQ(inner->main.startColor, c.want) << c.tag;
  }
}

}  // namespace
