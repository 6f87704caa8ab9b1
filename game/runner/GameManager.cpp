/*
 * Runs the game from scene start through play, fail and win to the next course. PlayTab starts a
 * run by clearing _isStopped, GameFail and GameEnd set it again, and the way on leads through
 * FailTab or NextLevel, which both rebuild the course with GenerateWorld. The ad-gated flows share
 * two fields: e_UI names the flow and e_GAMESTATUS its step. Update hands them to SkipLevel and
 * RewardX3Gold, which carry out the stored step and move on to the next.
 */
#include "runner/GameManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <glm/glm.hpp>

#include "analytics/GameFirebase.h"
#include "core/CoroutineUtil.h"
#include "core/ObjectPooler.h"
#include "core/PrefKeys.h"
#include "economy/Coin.h"
#include "economy/CoinsManager.h"
#include "level/Maker.h"
#include "level/WayPoint.h"
#include "level/WayPointContro.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/Vibration.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toast.h"
#include "runner/BuildingMove.h"
#include "runner/ParticleManager.h"
#include "runner/Player.h"
#include "runner/PreviewMap.h"
#include "ads/AppOpenAdManager.h"
#include "ads/FollowGameAd.h"
#include "ads/GameAd.h"
#include "runner/SoundManager.h"
#include "screens/UIManager.h"
#include "screens/UIUtil.h"
#include "platform/i18n/Translate.h"

using E_GAMESTATUS = Constants::E_GAMESTATUS;
using E_UI = Constants::E_UI;

namespace {

// GenerateWorld finds the old course by this tag and SwitchRoadTexture the one to paint, so a
// course has to carry it.
constexpr std::string_view PATH_CREATOR_TAG = "PathCreator";
constexpr std::string_view SECOND_SCENE = "SecondScene";
constexpr float WIN_SHOW_DELAY = 1.5f;       // seconds from the winning cube to the result page
constexpr float RETRY_PLAY_BTN_DELAY = 1.5f;  // seconds from a restart to the play-button step
constexpr float PREVIEW_DELAY = 0.5f;         // seconds from scene start to the preview flight
constexpr float CAMERA_PLAY_BTN_DELAY = 0.1f;
constexpr float AFTER_COUNT_DELAY = 0.5f;     // seconds between the gold count's end and the next step
constexpr int RETRY_PLAY_BTN_WAIT_MS = 500, PLAY_BTN_WAIT_MS = 100;
constexpr glm::vec3 FRESH_BALL_POSITION{0.0f, 6.0f, 0.0f};
// Also sizes the tint table below: a ball added to SCORE_BALL without a colour row would get a
// zero-filled one, which is black.
constexpr int BALL_COUNT = static_cast<int>(Player::SCORE_BALL.size());

// Burst tint per ball index (ball 2 … 2048), 0–255 RGB, fully opaque.
constexpr std::array<std::array<int, 3>, BALL_COUNT> BOOM_COLORS = {{
    {0, 254, 230}, {255, 192, 67}, {0, 254, 108}, {0, 98, 249}, {248, 17, 250}, {117, 16, 249},
    {0, 15, 248}, {255, 237, 53}, {255, 10, 127}, {255, 6, 33}, {255, 6, 33},
}};

// Ball index (0 for "2" … 10 for "2048") of a value tag; nothing for a tag
// that is not a positive whole number or names no ball.
std::optional<int> BallIndexOfTag(std::string_view tag) {
  int v = 0;
  const auto [end, ec] = std::from_chars(tag.data(), tag.data() + tag.size(), v);
  if (ec != std::errc() || end != tag.data() + tag.size() || v <= 0) return std::nullopt;
  // The power of two gives the index: "8" has logarithm 3 and index 2. "1" comes out as -1 and
  // "4096" as 11, and both are refused by the range check.
  const int i = static_cast<int>(std::floor(std::log2(static_cast<double>(v)))) - 1;
  if (i < 0 || i >= BALL_COUNT) return std::nullopt;
  return i;
}

std::string BoolText(bool b) { return b ? "True" : "False"; }

// The waypoint objects of a course in travel order. A list not filled yet (a
// course copied this frame, whose list starts with it) is its children,
// which is what the list becomes at start.
std::vector<sph::Transform*> WayPointsOf(const WayPoint* wp) {
  std::vector<sph::Transform*> out;
  if (!wp) return out;
  if (wp->waypoints) {
    // Entries whose object is gone are skipped, so the result can be shorter than the list.
    for (const auto& w : *wp->waypoints)
      if (auto* o = w.Get()) out.push_back(o->transform());
  } else {
    out = wp->transform()->Children();
  }
  return out;
}

UIManager* Ui() { return UIManager::Instance.Get(); }
GameFirebase* Reports() { return GameFirebase::instance.Get(); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  instance = this;

  if (sph::Prefs::HasKey(PrefKeys::LEVEL)) {
    level = sph::Prefs::GetInt(PrefKeys::LEVEL, 1);
  } else {
    sph::Prefs::SetInt(PrefKeys::LEVEL, 1);
    level = 1;
  }
  isAudioOpen = sph::Prefs::GetInt(PrefKeys::IS_AUDIO_OPEN, 1);

  for (int tab : {PrefKeys::SHOP_TAB_ROAD, PrefKeys::SHOP_TAB_SCENE_STYLE}) {
    const std::string list = PrefKeys::ShopKey(tab);
    const std::string cur = PrefKeys::ShopCurKey(tab);
    // A tab with a stored list keeps it. Without one, the list starts as "0" and the current
    // choice as 0, even if an old current choice was still stored.
    if (sph::Prefs::HasKey(list)) continue;
    sph::Prefs::DeleteKey(list);
    sph::Prefs::DeleteKey(cur);
    sph::Prefs::SetString(list, "0");
    sph::Prefs::SetInt(cur, 0);
  }

  // Invoke finds these methods by name, so each string has to match the one used at the Invoke
  // call.
  RegisterMethod("PreViewMap", [this] { PreViewMap(); });
  RegisterMethod("ShowPlayBtn", [this] { ShowPlayBtn(); });
  RegisterMethod("GameEndWinShow", [this] { GameEndWinShow(); });
  RegisterMethod("ShowLeaderUI", [this] { ShowLeaderUI(); });
}

void GameManager::Start() {
  _isStopped = true;
  if (auto* p = Player::instance.Get()) maxDistance = LastWayPointZ() - p->_distanceTravelled;
  if (auto* ui = Ui()) ui->ShowGameHomePage();
  if (FollowGameAd* ads = FollowGameAd::instance.Get()) ads->BannerLoad();
  Invoke("PreViewMap", PREVIEW_DELAY);
  if (auto* r = Reports()) r->ReportPageHomeOpen(level);
}

void GameManager::Update() {
  // The exit question is asked only between runs and with no other flow open. Setting e_UI to QUIT
  // keeps Back from opening a second dialog and makes PlayTab refuse a start until the "no" answer
  // restores NORMAL.
  if (sph::Input::BackDown() && !_finishLineOn && _isStopped && e_UI == E_UI::NORMAL) {
    e_UI = E_UI::QUIT;
    if (auto* ui = Ui()) {
      // The answer can come after this object is gone, so the callbacks hold a Ref and test it
      // before use.
      sph::Ref<GameManager> self(this);
      ui->ShowExitDialog(
          N_("Info"), N_("Do you want exit game ?"), [self] { if (self) self->Quit(); },
          [self] { if (self) self->e_UI = E_UI::NORMAL; });
    }
  }
  // Each of the two returns at once unless e_UI names its own flow, so they do not compete for
  // e_GAMESTATUS.
  SkipLevel();
  RewardX3Gold();
}

void GameManager::LateUpdate() {
  auto* p = Player::instance.Get();
  if (!p || maxDistance <= 0.0f) return;  // no course laid out: nothing to show
  if (p->_distanceTravelled <= maxDistance) {
    // Shows the share already run: with a maxDistance of 200 and 50 left, 1 - 50 / 200 gives 0.75.
    if (auto* ui = Ui()) ui->SetProcess(1.0f - getDistance() / maxDistance);
  }
}

void GameManager::OnDestroy() {
  if (auto* r = Reports()) r->ReportGamePageClose(level);
}

void GameManager::Quit() {
  // A quitAction that has been set replaces the default, which only logs and raises quitRequested.
  if (quitAction) {
    quitAction();
    return;
  }
  sph::Log::Info("Application.Quit");
  quitRequested = true;
}

// ---------------------------------------------------------------- helpers

int GameManager::BallValue() const {
  auto* p = Player::instance.Get();
  if (!p) return 0;
  // The clamp keeps the table access in range: an index of -1 yields the first ball's value and
  // one past the end the last ball's.
  return Player::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, BALL_COUNT - 1))];
}

float GameManager::LastWayPointZ() const {
  auto* p = Player::instance.Get();
  if (!p) return 0.0f;
  // The last live waypoint, found from the end: read every frame, and the
  // list is as long as the course.
  const WayPoint* wp = p->wayPoint.Get();
  if (!wp) return 0.0f;
  if (wp->waypoints) {
    for (auto it = wp->waypoints->rbegin(); it != wp->waypoints->rend(); ++it)
      if (auto* o = it->Get()) return o->transform()->Position().z;
    return 0.0f;
  }
  // The same fallback as in WayPointsOf: GenerateWorld measures a course in the very call that
  // creates it, when its list may not be filled yet.
  const auto& children = wp->transform()->Children();
  return children.empty() ? 0.0f : children.back()->Position().z;
}

float GameManager::getDistance() const {
  auto* p = Player::instance.Get();
  return LastWayPointZ() - (p ? p->_distanceTravelled : 0.0f);
}

bool GameManager::needRateUs() const {
  // Any stored rating above 0 ends the question for good; without one it comes up only on the
  // levels in RATE_US_LEVELS.
  if (sph::Prefs::GetInt(PrefKeys::RATE, 0) > 0) return false;
  return std::find(RATE_US_LEVELS.begin(), RATE_US_LEVELS.end(), level) != RATE_US_LEVELS.end();
}

void GameManager::EndFlow() {
  // Both fields go back together: a leftover e_UI would block PlayTab and the Back key, and a
  // leftover step would be acted on as soon as its flow is opened again.
  e_GAMESTATUS = E_GAMESTATUS::NORMAL;
  e_UI = E_UI::NORMAL;
}

void GameManager::PayGold(int gold, int flyingAmount, std::function<void()> then) {
  // The old balance is kept for the show, while the new one is stored before it begins. With 100
  // in store and 30 to pay, 130 is saved at once and the count starts from 100, so breaking off
  // the show loses no gold.
  const int s = sph::Prefs::GetInt(PrefKeys::GOLD, 0);
  sph::Prefs::SetInt(PrefKeys::GOLD, s + gold);

  sph::Ref<GameManager> self(this);
  // Both ways out of this method go through here, so the caller's next step runs after the same
  // pause with or without a coin show.
  auto afterCount = [self, then] {
    if (!self) return;
    self->StartCoroutine(CoroutineUtil::DelayToInvokeDo(then, AFTER_COUNT_DELAY));
  };
  auto* coins = CoinsManager::instance.Get();
  if (!coins) {  // no head bar: the gold is paid, the flow goes on without the show
    afterCount();
    return;
  }
  // Without a result page button the coins start from the origin.
  glm::vec3 from{0.0f};
  if (auto* ui = Ui())
    if (auto* btn = ui->GameEndRewardBtn()) from = btn->transform()->Position();
  coins->AddCoins(from, flyingAmount);
  coins->CoinShow(s, static_cast<float>(gold), afterCount);
}

// ---------------------------------------------------------------- play, fail, win

void GameManager::PlayTab() {
  const bool overlay = e_UI != E_UI::NORMAL;
  UIUtil::LogInfoDev("----->[e_UI != E_UI.NORMAL]--->{0}", {BoolText(overlay)});
  // Refuses a start while a dialog or an ad flow is open; the check below refuses a second start
  // during a run.
  if (overlay) return;
  UIUtil::LogInfoDev("----->[_isStopped]--->{0}", {BoolText(_isStopped)});
  if (!_isStopped) return;

  e_UI = E_UI::NORMAL;
  auto* p = Player::instance.Get();
  if (p) p->flag = false;
  if (auto* ui = Ui()) ui->ShowPlaying();
  _isStopped = false;
  _finishLineOn = false;
  if (p) p->ResetPlayer();
  if (auto* r = Reports()) r->ReportPageHomePlayTapAction(level);
}

void GameManager::GameFail() {
  _isStopped = true;
  if (auto* p = Player::instance.Get()) p->flag = false;
  // Opens the skip flow for SkipLevel. Nothing happens there until one of the two answers below
  // stores a step: yes leads to loading the ad, no to a restart through FailTab.
  e_UI = E_UI::DEAD;
  auto* ui = Ui();
  if (!ui) return;
  sph::Ref<GameManager> self(this);
  ui->ShowDialog(
      N_("Fail"), N_("Watch ad to skip level"),
      [self] {
        if (!self) return;
        self->e_GAMESTATUS = E_GAMESTATUS::DEAD_AD_NO_READY;
        if (auto* r = Reports()) r->ReportPageGameFailClickSkipAction(self->level);
      },
      [self] {
        if (self) self->e_GAMESTATUS = E_GAMESTATUS::DEAD_NO;
      });
}

void GameManager::GameEnd(sph::Transform* playerTran) {
  // Set before the delay, so the run already stands still while the end effect plays and the
  // result page is awaited.
  _isStopped = true;
  if (isAudioOpen == 1)
    if (auto* s = SoundManager::Instance.Get()) s->PlayEnd();
  if (playerTran)
    if (auto* pm = ParticleManager::Instance.Get()) {
      const glm::vec3 at = playerTran->Position();
      pm->PlayGameEnd(at.x, at.y, at.z);
    }
  Invoke("GameEndWinShow", WIN_SHOW_DELAY);
}

void GameManager::GameEndWinShow() {
  auto* ui = Ui();
  if (!ui) return;
  // The rating page needs both conditions: checkLastShowTime answers false and needRateUs answers
  // true. In every other case the normal result page appears.
  if (AppOpenAdManager::Instance().checkLastShowTime() || !needRateUs()) {
    ui->ShowGameEndPage();
  } else {
    ui->HideGameCompletedPage();
    ui->ShowRoteUs();
  }
}

// ---------------------------------------------------------------- course and level

void GameManager::GenerateWorld() {
  // A new course starts before its finish line: steering and the Back key
  // work again on the home page that precedes it.
  _finishLineOn = false;
  auto* p = Player::instance.Get();
  if (!p) {
    sph::Log::Error("GameManager.GenerateWorld: no runner player in the scene");
    return;
  }

  // Removed at once, not at the end of the frame: SwitchRoadTexture searches by the same tag later
  // in this call and could otherwise find the old course.
  if (auto* old = sph::Engine::Current().FindWithTag(PATH_CREATOR_TAG)) sph::DestroyImmediate(old);

  // Merged roadside balls have no release timer, so this is where they leave the road.
  if (auto* pool = ObjectPooler::SharedInstance.Get())
    for (auto& obj : pool->pooledObjects)
      if (auto* o = obj.Get()) o->SetActive(false);

  const int n = Maker::getMapCount();
  const int c = p->pathCreatorID;
  WayPointContro* contro = nullptr;
  // Indices from STATIC_COURSES up to n - 1 are built by Maker, whose numbers start one higher.
  // With 3 static courses and 10 maps, for example, indices 3 to 9 would ask for maps 4 to 10.
  if (c < n && c > Player::STATIC_COURSES - 1) {
    Maker* maker = Maker::Instance.Get();
    if (maker && maker->MakeMap(c + 1))
      if (auto* root = maker->gameMap.Get()) contro = root->GetComponent<WayPointContro>();
    // A map resource that could not be built gives the player built-in course 0.
  }
  if (!contro) {
    // A built-in index is used as it is; every other one, including that of a map that failed to
    // build, becomes 0.
    const int builtIn = (c >= 0 && c < static_cast<int>(p->pathCreator.size()) && c < Player::STATIC_COURSES) ? c : 0;
    // Catches an empty template list, where even index 0 does not exist.
    if (builtIn >= static_cast<int>(p->pathCreator.size())) {
      sph::Log::Error("GameManager.GenerateWorld: no built-in course template " + std::to_string(builtIn));
      return;
    }
    sph::GameObject* copy = sph::Instantiate(p->pathCreator[static_cast<size_t>(builtIn)]);
    contro = copy->GetComponent<WayPointContro>();
  }
  if (!contro) {
    sph::Log::Error("GameManager.GenerateWorld: the course has no waypoint controller");
    return;
  }

  p->wayPointContro = contro;
  contro->targetWayPointIndex = 0;
  // Has to be set before maxDistance is worked out below, because LastWayPointZ reads the course
  // through this field.
  p->wayPoint = contro->waypoint;
  p->_distanceTravelled = START_DISTANCE;
  if (const auto points = WayPointsOf(p->wayPoint.Get()); !points.empty())
    p->transform()->SetPosition(points.front()->Position());

  // The length left to run at the start: if the last waypoint lay at z 210 and START_DISTANCE were
  // 10, it would be 200. LateUpdate divides by this value.
  maxDistance = LastWayPointZ() - START_DISTANCE;

  if (sph::Transform* holder = p->Holder()) {
    holder->SetLocalPosition(glm::vec3(0.0f));
    // Switches off all balls before the first is switched on, so just one is shown, and
    // childBallID 0 agrees with it. Children beyond the ball count are left alone.
    for (int i = 0; i < std::min(BALL_COUNT, holder->ChildCount()); ++i) {
      sph::Transform* ball = holder->GetChild(i);
      ball->gameObject()->SetActive(false);
      ball->SetLocalPosition(glm::vec3(0.0f));
    }
    p->childBallID = 0;
    if (holder->ChildCount() > 0) {
      sph::Transform* ball2 = holder->GetChild(0);
      ball2->gameObject()->SetActive(true);
      ball2->SetLocalPosition(FRESH_BALL_POSITION);
      ball2->SetLocalEulerAngles(glm::vec3(0.0f));
    }
  }

  // The new course brings its own cubes, so the chosen texture has to be applied again.
  SwitchRoadTexture(curRoadTextureIndex, false);

  // A course built afresh is a new shot: the camera cuts to the live virtual
  // camera, and the cameras that track the ball jump to it, instead of
  // gliding over from where the last run ended (past a course that is gone).
  for (auto& cam : vCam)
    if (auto* c = cam.Get()) c->Snap();
  sph::CameraBrain::Of(sph::Engine::Current()).Cut();
}

void GameManager::NextLevel() {
  level += 1;
  auto* ui = Ui();
  if (ui) {
    ui->HideGameCompletedPage();
    ui->HideGameEndPage();
  }
  ResetGameMusic();

  auto* p = Player::instance.Get();
  const int n = Maker::getMapCount();
  // The course index wraps while the level number keeps growing: with 5 maps, index 4 becomes 5
  // and then 0. An index already at or above the count is left alone, and GenerateWorld then picks
  // a built-in course.
  if (p && p->pathCreatorID < n) {
    p->pathCreatorID += 1;
    sph::Prefs::SetInt(PrefKeys::PATHCREATORID, p->pathCreatorID);
    if (p->pathCreatorID == n) {
      sph::Prefs::SetInt(PrefKeys::PATHCREATORID, 0);
      p->pathCreatorID = 0;
    }
  }
  sph::Prefs::SetInt(PrefKeys::LEVEL, level);

  if (p) {
    p->SetSpeed(RESTART_SPEED);
    p->_rotationSpeed = RESTART_SPEED;
    if (p->transform()->ChildCount() > 1) p->transform()->GetChild(1)->gameObject()->SetActive(false);
  }

  // Comes before GenerateWorld, which snaps the cameras and cuts to the live one; that has to be
  // the preview camera by then.
  ChangeCameraToPreview();
  _isStopped = true;
  // Still measured on the old course; GenerateWorld replaces the value once it has laid out the
  // new one.
  if (p) maxDistance = LastWayPointZ() - p->_distanceTravelled;

  if (ui) ui->ShowGameHomePage();
  GenerateWorld();
  // The flight starts after GenerateWorld so that it shows the new course.
  if (auto* pm = previewMap.Get()) pm->ToPlay();
  if (auto* r = Reports()) r->ReportPageHomeOpen(level);
}

void GameManager::FailTab(bool finishedAd) {
  if (auto* r = Reports()) {
    // The argument selects the report and nothing else: SkipLevel passes true when the player
    // declines the skip, tryAgain passes false from the result page.
    if (finishedAd)
      r->ReportPageGameFailClickRetryAction(level);
    else
      r->ReportPageGameFinishClickRetryAction(level, BallValue());
  }

  auto* p = Player::instance.Get();
  if (p && p->transform()->ChildCount() > 1) p->transform()->GetChild(1)->gameObject()->SetActive(false);
  // The main camera is made active before GenerateWorld, so its cut lands on this one.
  if (auto* cam = vCam[1].Get()) cam->gameObject()->SetActive(false);
  if (auto* cam = vCam[0].Get()) cam->gameObject()->SetActive(true);

  if (p) {
    p->SetSpeed(RESTART_SPEED);
    p->_rotationSpeed = RESTART_SPEED;
  }

  if (auto* ui = Ui()) ui->ShowGameHomePage();
  if (auto* r = Reports()) r->ReportPageHomeOpen(level);
  // pathCreatorID has not changed, so the same course is built again.
  GenerateWorld();
  // Makes ShowPlayBtn use the longer of its two waits.
  isRetry = true;
  ResetGameMusic();

  Invoke("ShowPlayBtn", RETRY_PLAY_BTN_DELAY);
  if (p) p->ResetPlayer();
}

void GameManager::tryAgain() {
  if (auto* ui = Ui()) ui->HideGameEndPage();
  if (auto* p = Player::instance.Get()) {
    // Added to the balance directly instead of through PayGold, so the restart does not wait for a
    // coin show.
    sph::Prefs::SetInt(PrefKeys::GOLD, sph::Prefs::GetInt(PrefKeys::GOLD, 0) + p->GetCoin());
  }
  if (auto* coin = Coin::instance.Get()) coin->IncrGoldAnimation();
  FailTab(false);
}

// ---------------------------------------------------------------- cameras

void GameManager::ChangeCameraToPreview() {
  // All cameras go off first, so that just the one chosen below is active: index 2 for the
  // preview, index 0 for play.
  for (auto& cam : vCam)
    if (auto* c = cam.Get()) c->gameObject()->SetActive(false);
  if (auto* c = vCam[2].Get()) c->gameObject()->SetActive(true);
}

void GameManager::ResetCameraToMain() {
  for (auto& cam : vCam)
    if (auto* c = cam.Get()) c->gameObject()->SetActive(false);
  if (auto* c = vCam[0].Get()) c->gameObject()->SetActive(true);
  Invoke("ShowPlayBtn", CAMERA_PLAY_BTN_DELAY);
}

void GameManager::PreViewMap() {
  if (auto* pm = previewMap.Get()) pm->ToPlay();
}

void GameManager::ShowPlayBtn() {
  // The buildings are moved back only while they are shown, which SwitchSceneStyle arranges for
  // style 1.
  if (auto* b = buildingMoveObj.Get(); b && b->activeSelf())
    if (auto* move = b->GetComponent<BuildingMove>()) move->ResetPosition();
  // The play button itself needs no further step; the beat before it stays.
  StartCoroutine(CoroutineUtil::DelayToInvokeDo([] {}, (isRetry ? RETRY_PLAY_BTN_WAIT_MS : PLAY_BTN_WAIT_MS) / 1000.0f));
}

// ---------------------------------------------------------------- looks and feedback

void GameManager::SwitchRoadTexture(int index, bool isDefaultSet) {
  // An index outside the list becomes 0, and that corrected value is the one stored. With 4
  // textures, index 4 gives 0; with none, every index does.
  if (index > static_cast<int>(roadTextures.size()) - 1 || index < 0) index = 0;
  curRoadTextureIndex = index;
  sph::Prefs::SetInt(PrefKeys::ROAD_INDEX, index);
  if (roadTextures.empty()) return;  // no textures in the scene: nothing to apply
  auto* path = sph::Engine::Current().FindWithTag(PATH_CREATOR_TAG);
  // The road cubes are expected under the course's first child; objects elsewhere in the course
  // keep their texture.
  if (!path || path->transform()->ChildCount() == 0) return;
  for (sph::Transform* cube : path->transform()->GetChild(0)->Children())
    if (auto* r = cube->gameObject()->GetComponent<sph::MeshRenderer>())
      r->material().mainTexture = roadTextures[static_cast<size_t>(index)];
}

void GameManager::SwitchSceneStyle(int index, bool isDefaultSet) {
  // Style 0 shows the water and its trigger, style 1 the buildings; any other index shows neither.
  if (auto* water = planWaterMesh.Get()) water->SetEnabled(index == 0);
  if (auto* trigger = planWaterColliderObj.Get()) trigger->SetActive(index == 0);
  if (auto* buildings = buildingMoveObj.Get()) buildings->SetActive(index == 1);
  sceneStyleIndex = index;
  sph::Prefs::SetInt(PrefKeys::SCENESTYLE_INDEX, index);
  // Applying a default is not reported, only a change passed in with the flag off.
  if (!isDefaultSet)
    if (auto* r = Reports()) r->ReportSceneStyleSetting(index);
}

void GameManager::SetBoomParticleColor(sph::GameObject* colliderParticleGameObject, std::string_view ballTag) {
  if (!colliderParticleGameObject) return;
  const auto i = BallIndexOfTag(ballTag);
  if (!i) return;
  const auto& rgb = BOOM_COLORS[static_cast<size_t>(*i)];
  // Dividing by a float keeps the fractions: ball "4" with 255, 192, 67 becomes about 1.0, 0.75,
  // 0.26. Integer division would leave only 0 or 1.
  const glm::vec4 color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
  for (auto* ps : colliderParticleGameObject->GetComponentsInChildren<sph::ParticleSystem>(true))
    ps->SetStartColor(color, false);
}

void GameManager::PlayStepAudio(std::string_view tag) {
  if (isAudioOpen != 1) return;
  const auto i = BallIndexOfTag(tag);
  if (!i) return;
  // The sound is chosen by ball index, so tag "8" plays step 2.
  if (auto* s = SoundManager::Instance.Get()) s->PlayEndStep(*i);
}

void GameManager::BallFallWater() {
  if (isAudioOpen != 1) return;
  if (auto* s = SoundManager::Instance.Get()) s->PlayWater();
}

void GameManager::Haptics() {
  if (haptics != 1) return;
  sph::Vibration::Init();
  sph::Vibration::VibratePop();
}

void GameManager::ResetGameMusic() {
  if (auto* s = SoundManager::Instance.Get()) s->ResetMusic();
}

void GameManager::checkBannerCanShow() {
  auto* ui = Ui();
  // Level 1 stays without a banner. The checks below also hold it back while a loading cover is up
  // or a banner is already showing.
  if (level <= 1 || !ui) return;
  const auto shown = [](const sph::Ref<sph::GameObject>& o) { return o && o->activeSelf(); };
  if (shown(ui->firstImg) || shown(ui->PopupNewLoadingPanel)) return;
  GameAd* ads = GameAd::instance.Get();
  if (!ads || ads->BannerIsShowing()) return;
  ads->LoadBanner();
}

// ---------------------------------------------------------------- leaderboard

void GameManager::ReportLeaderboardScore(int score) {
  sph::Log::Info("ReportLeaderboardScore:" + std::to_string(score));
}

void GameManager::ShowLeaderUI() { sph::Log::Info("ShowLeaderUI"); }

void GameManager::TestLeader() {
  curScore += 1;
  Invoke("ShowLeaderUI", 3.0f);
}

// ---------------------------------------------------------------- ad-gated flows
//
// Callbacks of dialogs, the loading page and ads only store the next step;
// the frame step acts on it. Every step that opens a dialog first goes idle
// (NORMAL while e_UI still names the flow), so a dialog is opened once.

void GameManager::SkipLevel() {
  // The rewarded way through the steps is DEAD_AD_NO_READY, DEAD_LOADING, DEAD_YES, DEAD_SUCCESS,
  // DEAD_AD_DONE and then NextLevel. DEAD_NO ends in a restart, and the error steps ask the player
  // which way to go.
  if (e_UI != E_UI::DEAD) return;
  auto* ui = Ui();
  sph::Ref<GameManager> self(this);
  const auto choose = [self](E_GAMESTATUS step) {
    return [self, step] {
      if (self) self->e_GAMESTATUS = step;
    };
  };

  switch (e_GAMESTATUS) {
    case E_GAMESTATUS::DEAD_AD_NO_READY:
      // Moved on before the page opens, so it opens once and the timeout callback finds the step
      // it checks for.
      e_GAMESTATUS = E_GAMESTATUS::DEAD_LOADING;
      if (ui)
        ui->ShowLoadingOld([] {},
                           [self] {
                             // Also runs when the page is hidden after a load: the step has moved on by then.
                             if (self && self->e_GAMESTATUS == E_GAMESTATUS::DEAD_LOADING && self->e_UI == E_UI::DEAD)
                               self->e_GAMESTATUS = E_GAMESTATUS::DEAD_AD_LOADING_TIMEOUT;
                           },
                           AD_LOADING_TIMEOUT);
      break;
    case E_GAMESTATUS::DEAD_LOADING:
      // Asked again each frame until the ad is loaded or the timeout callback changes the step.
      if (FollowGameAd* ads = FollowGameAd::instance.Get(); ads && ads->IsRewardAdDeathLoaded())
        e_GAMESTATUS = E_GAMESTATUS::DEAD_YES;
      break;
    case E_GAMESTATUS::DEAD_YES:
      // Cleared before the show is requested: the answer may arrive during that call, and clearing
      // afterwards would wipe it out.
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui) {
        ui->HideLoading();
        ui->HideFail();
      }
      ResetGameMusic();
      // A show that cannot start answers "not earned" (the adapter does so
      // itself; without an adapter, here), so the cover below always comes
      // down again at DEAD_FAIL.
      if (FollowGameAd* ads = FollowGameAd::instance.Get())
        ads->ShowRewardAdDeath([self](bool earned) {
          if (self) self->e_GAMESTATUS = earned ? E_GAMESTATUS::DEAD_SUCCESS : E_GAMESTATUS::DEAD_FAIL;
        });
      else
        e_GAMESTATUS = E_GAMESTATUS::DEAD_FAIL;
      // Raises the cover. Even an immediate answer is handled only in a later frame, so
      // DEAD_SUCCESS or DEAD_FAIL finds it up and can lower it.
      if (ui) ui->SwitchFullLoading();
      break;
    case E_GAMESTATUS::DEAD_SUCCESS:
      // The next level waits one more frame, after the cover has been switched back.
      e_GAMESTATUS = E_GAMESTATUS::DEAD_AD_DONE;
      if (auto* r = Reports()) r->ReportPageGameFailSuccessOpen(level);
      if (ui) ui->SwitchFullLoading();
      break;
    case E_GAMESTATUS::DEAD_AD_DONE:
      if (auto* r = Reports()) r->ReportPageGameFailSuccessAction(level);
      EndFlow();
      NextLevel();
      break;
    case E_GAMESTATUS::DEAD_NO:
      EndFlow();
      FailTab(true);
      break;
    case E_GAMESTATUS::DEAD_FAIL:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      // The cover went up when the ad was opened; without a reward it must
      // come down again, or it would sit over the dialog below.
      if (ui && ui->fullLoading && ui->fullLoading->activeSelf()) ui->SwitchFullLoading();
      if (ui)
        ui->ShowDialog(N_("Ads error"), N_("Do you wanna continue?"), choose(E_GAMESTATUS::DEAD_AD_NO_READY),
                       choose(E_GAMESTATUS::DEAD_NO));
      break;
    case E_GAMESTATUS::DEAD_AD_LOADING_TIMEOUT:
      // Yes goes back to loading with a new timeout, no restarts the course.
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(N_("Loading ads timeoutout"), N_("Do you wanna continue?"), choose(E_GAMESTATUS::DEAD_AD_NO_READY),
                       choose(E_GAMESTATUS::DEAD_NO));
      break;
    case E_GAMESTATUS::DEAD_AD_SHOWERR:
      // Here yes repeats the show directly, without another loading step.
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(N_("Loading ads faild"), N_("Do you wanna continue?"), choose(E_GAMESTATUS::DEAD_YES),
                       choose(E_GAMESTATUS::DEAD_NO));
      break;
    case E_GAMESTATUS::DEAD_AD_CLOSED:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(
            N_("Ads closed!"), N_("Do you wanna watch ad to skip level?"),
            [self] {
              UIUtil::LogInfo("----->tap yes");
              if (self) self->e_GAMESTATUS = E_GAMESTATUS::DEAD_YES;
            },
            [self] {
              UIUtil::LogInfo("----->tap no");
              if (self) self->e_GAMESTATUS = E_GAMESTATUS::DEAD_NO;
            });
      break;
    default:
      break;
  }
}

void GameManager::RewardX3Gold() {
  if (e_UI != E_UI::X3Gold) return;
  auto* ui = Ui();
  sph::Ref<GameManager> self(this);
  const auto choose = [self](E_GAMESTATUS step) {
    return [self, step] {
      if (self) self->e_GAMESTATUS = step;
    };
  };
  auto* p = Player::instance.Get();
  // Read afresh on every call; the callbacks below keep their own copy of the number.
  const int g = p ? p->GetCoin() : 0;

  switch (e_GAMESTATUS) {
    case E_GAMESTATUS::X3Gold_AD_NO_READY:
      // As in SkipLevel, the step changes first, because the timeout callback acts only while
      // loading is still the current step.
      e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_LOADING;
      if (ui)
        ui->ShowLoadingOld([] {},
                           [self] {
                             if (self && self->e_GAMESTATUS == E_GAMESTATUS::X3Gold_AD_LOADING &&
                                 self->e_UI == E_UI::X3Gold)
                               self->e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_LOADING_TIMEOUT;
                           },
                           AD_LOADING_TIMEOUT);
      break;
    case E_GAMESTATUS::X3Gold_AD_LOADING:
      if (FollowGameAd* ads = FollowGameAd::instance.Get(); ads && ads->IsRewardAdLevelLoaded()) {
        ResetGameMusic();
        if (ui) ui->HideLoading();
        e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_YES;
      }
      break;
    case E_GAMESTATUS::X3Gold_AD_YES:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      // Keeps the result page from taking another choice while the ad is open or the gold is being
      // paid.
      if (ui) ui->SetGameEndButtonsInteractable(false);
      // As for the skip: a show that cannot start is a failed show, answered
      // by "Show ads error", never by silence behind switched-off buttons.
      if (FollowGameAd* ads = FollowGameAd::instance.Get())
        ads->ShowRewardAdLevel([self](bool earned) {
          if (self) self->e_GAMESTATUS = earned ? E_GAMESTATUS::X3Gold_AD_SUCCESS : E_GAMESTATUS::X3Gold_AD_SHOW_ERROR;
        });
      else
        e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_SHOW_ERROR;
      break;
    case E_GAMESTATUS::X3Gold_AD_SUCCESS:
      // Goes idle before paying; otherwise the next frame would enter this case again and pay a
      // second time.
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (auto* r = Reports()) r->ReportPageGameFinishRewardSuccessOpen(level, BallValue());
      // Three times the run's coins are paid, but the flying amount stays single: 20 coins add 60
      // to the balance and pass 20 to the flight.
      PayGold(3 * g, g, choose(E_GAMESTATUS::X3Gold_AD_DONE));
      break;
    case E_GAMESTATUS::X3Gold_AD_DONE:
      if (auto* r = Reports()) r->ReportPageGameFinishRewardSuccessAction(level, BallValue());
      EndFlow();
      NextLevel();
      break;
    case E_GAMESTATUS::X3Gold_AD_NO:
      EndFlow();
      NextLevel();
      break;
    case E_GAMESTATUS::X3Gold_AD_SHOW_ERROR:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(N_("Show ads error"), N_("Do you wanna try again?"), choose(E_GAMESTATUS::X3Gold_AD_NO_READY),
                       [self, g] {
                         if (!self) return;
                         if (auto* u = Ui()) u->SetGameEndButtonsInteractable(false);
                         // Declining another try still pays the single amount, and the step to the
                         // next level is stored only after the count has ended.
                         self->PayGold(g, g, [self] {
                           if (self) self->e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_NO;
                         });
                       });
      break;
    case E_GAMESTATUS::X3Gold_AD_LOADING_TIMEOUT:
      // Ends the flow without paying: the result page stays, and its buttons are switched on again
      // for a new choice.
      EndFlow();
      sph::Toast::Show(N_("Loading ads timeout"), sph::ToastPosition::MIDDLE);
      if (ui) ui->SetGameEndButtonsInteractable(true);
      break;
    case E_GAMESTATUS::X3Gold_AD_TO_FREQUENTLY:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(N_("Loading ads too many times"), N_("Please wait a moment and try again"),
                       choose(E_GAMESTATUS::X3Gold_AD_YES), choose(E_GAMESTATUS::X3Gold_AD_NO));
      break;
    case E_GAMESTATUS::X3Gold_AD_CLOSED:
      e_GAMESTATUS = E_GAMESTATUS::NORMAL;
      if (ui)
        ui->ShowDialog(N_("Ads closed!"), N_("Do you wanna watch ad to X3 coins ?"), choose(E_GAMESTATUS::X3Gold_AD_YES),
                       choose(E_GAMESTATUS::X3Gold_AD_NO));
      break;
    default:
      break;
  }
}

void GameManager::NewLoadingAd() {
  if (e_UI != E_UI::NewLOADING) return;
  // Kept because EndFlow resets the field, while the report below still depends on which of the
  // three outcomes it was.
  const E_GAMESTATUS step = e_GAMESTATUS;
  if (step != E_GAMESTATUS::AGAIN_AD_NOT_READY && step != E_GAMESTATUS::AGAIN_AD_SHOWERROR &&
      step != E_GAMESTATUS::AGAIN_AD_SUCCESS)
    return;
  EndFlow();
  auto* ui = Ui();
  if (ui) ui->HideSetUpLoading();
  if (auto* r = Reports()) {
    if (step == E_GAMESTATUS::AGAIN_AD_NOT_READY) r->ReportAgainNotReady();
    else if (step == E_GAMESTATUS::AGAIN_AD_SHOWERROR) r->ReportAgainShowError();
    else r->ReportAgainShowSuccess();
  }
  // All three outcomes continue alike: level 1 loads the second scene, higher levels uncover the
  // one already there.
  if (level == 1)
    sph::LoadScene(SECOND_SCENE);
  else if (ui)
    UIUtil::Hide(ui->firstImg.Get());
}

void GameManager::WatchAdPlusGoldBtn() {
  // Only stores the request; RewardX3Gold picks it up from Update once e_UI names its flow.
  e_GAMESTATUS = E_GAMESTATUS::X3Gold_AD_NO_READY;
  e_UI = E_UI::X3Gold;
  if (auto* r = Reports()) r->ReportPageGameFinishClickRewardAction(level, BallValue());
}

void GameManager::NoPlusGoldBtn() {
  // Switched off before the payment starts, so a second tap during the count cannot pay again.
  if (auto* ui = Ui()) ui->SetGameEndButtonsInteractable(false);
  auto* p = Player::instance.Get();
  const int g = p ? p->GetCoin() : 0;
  sph::Ref<GameManager> self(this);
  PayGold(g, g, [self] {
    if (!self) return;
    // Reported before NextLevel, which raises the level and resets the ball through GenerateWorld;
    // afterwards both numbers would describe the new run.
    if (auto* r = Reports()) r->ReportPageGameFinishClickNextAction(self->level, self->BallValue());
    if (auto* u = Ui()) u->HideGameEndPage();
    self->NextLevel();
  });
}
