#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "app/FollowPilot.h"
#include "app/SecondPilot.h"
#include "follow/FollowPlayer.h"
#include "follow/PageGuide.h"
#include "level/WayPoint.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTester.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "ads/FollowGameAd.h"
#include "platform/Network.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/ui/Text.h"
#include "screens/PageDialogOld.h"
#include "scenes/FollowScene.h"
#include "scenes/SecondScene.h"
#include "scenes/MainScene.h"
#include "screens/UIManager.h"

namespace sph_app {

namespace {

constexpr float LATERAL_LIMIT = 7.0f;
constexpr float LOOK_AHEAD = 42.0f;      // scene units of road the bot reads ahead
constexpr float DANGER_AHEAD = 26.0f;    // obstacles closer than this shape the line
constexpr float SAW_CLEARANCE = 4.0f;    // lateral distance kept from a saw or stone
constexpr float PIPE_TOLERANCE = 0.5f;   // lateral distance from a pipe's middle still safe
constexpr float HOLE_AHEAD = 45.0f;      // road read for holes this far ahead, every HOLE_STEP
constexpr float HOLE_STEP = 2.0f;
constexpr float EDGE_MARGIN = 1.0f;      // lateral room kept between the ball's centre and a road edge

constexpr const char* START_BUTTON = "PopupNewLoadingPanel/startBtn";

bool Shown(const sph::Ref<sph::GameObject>& o) { return o && o->activeInHierarchy(); }

// The course's waypoints, where the centreline runs; empty without them.
std::vector<glm::vec3> Centreline(const Player& p) {
  std::vector<glm::vec3> pts;
  if (!p.wayPoint || !p.wayPoint->waypoints) return pts;
  for (const auto& r : *p.wayPoint->waypoints)
    if (r) pts.push_back(r->transform()->Position());
  return pts;
}

// Centreline x of the course at z, from the waypoints: the first stretch
// whose far end is at or past z.
// `forward`: the points' z never decreases, so that stretch is found by
// bisection (most courses only ever go forward).
float PathX(const std::vector<glm::vec3>& pts, bool forward, const Player& p, float z) {
  if (pts.empty()) return p.transform()->Position().x;
  if (z <= pts.front().z) return pts.front().x;
  if (std::isnan(z)) return pts.back().x;  // no stretch holds it
  size_t end = pts.size();  // index of the stretch's far end, pts.size() for none
  if (forward) {
    end = static_cast<size_t>(
        std::lower_bound(pts.begin() + 1, pts.end(), z, [](const glm::vec3& a, float v) { return a.z < v; }) -
        pts.begin());
  } else {
    for (size_t i = 1; i < pts.size(); ++i)
      if (z <= pts[i].z) {
        end = i;
        break;
      }
  }
  if (end == pts.size()) return pts.back().x;
  const size_t i = end - 1;
  float span = pts[i + 1].z - pts[i].z;
  float t = span > 0 ? (z - pts[i].z) / span : 0.0f;
  return pts[i].x + (pts[i + 1].x - pts[i].x) * t;
}

// The course, found by its tag; `seen` keeps the last one so the search
// over every object runs only when that one is gone, hidden or retagged.
sph::GameObject* Course(sph::Ref<sph::GameObject>& seen) {
  if (sph::GameObject* c = seen.Get(); c && c->activeInHierarchy() && c->CompareTag("PathCreator")) return c;
  sph::GameObject* c = sph::GameObject::FindWithTag("PathCreator");
  seen = c;
  return c;
}

sph::GameObject* Group(sph::GameObject* course, const char* name) {
  if (!course) return nullptr;
  for (sph::Transform* c : course->transform()->Children())
    if (c->gameObject()->name() == name) return c->gameObject();
  return nullptr;
}

template <class Visit>
void Walk(sph::Transform* t, const Visit& f) {
  f(*t->gameObject());
  for (sph::Transform* c : t->Children()) Walk(c, f);
}

// The title of the runner's two-button dialog.
std::string DialogTitle(const UIManager& ui) {
  const PageDialogOld* d = ui.PopupDialog ? ui.PopupDialog->GetComponent<PageDialogOld>() : nullptr;
  return d && d->title ? d->title->text : std::string();
}

// A skip ad is ready, as the game itself asks (a false answer asks for one,
// so the next fail may find it loaded).
bool SkipAdReady() {
  FollowGameAd* ads = FollowGameAd::instance.Get();
  return ads && ads->IsRewardAdDeathLoaded();
}

bool TapIfShown(const std::string& path) {
  sph::Button* b = sph::UiTester::FindButton(path);
  if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
  return sph::UiTester::Tap(b);
}

}  // namespace

std::string FormatResult(const BotLevelResult& r) {
  return "scene " + r.scene + " level " + std::to_string(r.level) + " course " + std::to_string(r.course) + " " +
         (r.won ? "won" : "lost") + " " + std::to_string(r.ballValue) + (r.skipped ? " skipped" : "") + " gold " +
         std::to_string(r.gold) + " paid " + std::to_string(r.paid) + (r.fault.empty() ? "" : " ads " + r.fault);
}

Bot::Bot(sph::Engine& engine, double dt, std::shared_ptr<sph::ScriptedInput> input)
    : engine_(engine), dt_(dt), input_(std::move(input)) {
  engine_.SetInputSource(input_);
}

void Bot::Frame() { engine_.Frame(dt_); }

void Bot::SetAimError(float units) {
  aimError_ = std::max(0.0f, units);
  if (aimError_ > 0) aimRandom_.Seed(sph::Random::Generator().NextU64());
}

float Bot::AimOffset() {
  if (aimError_ <= 0) return 0.0f;
  if (sph::Time::time() >= aimUntil_) {
    aimOffset_ = (aimRandom_.Range(-aimError_, aimError_) + aimRandom_.Range(-aimError_, aimError_)) / 2;
    aimUntil_ = sph::Time::time() + AIM_HOLD_SECONDS;
  }
  return aimOffset_;
}

void Bot::LiftFinger() {
  if (!fingerDown_) return;
  input_->Release();
  fingerDown_ = false;
  Frame();
}

void Bot::ReadCourse(sph::GameObject* course, const Player& p) const {
  CourseView& v = view_;
  sph::GameObject* road = Group(course, "RoadCollision");
  sph::GameObject* pipes = Group(course, "Pipes");
  const sph::Component* wayPoint = p.wayPoint.Get();
  auto stampOf = [](const sph::GameObject* o) { return o ? o->transform()->ChangeStamp() : 0; };
  auto stampOfComponent = [](const sph::Component* c) { return c ? c->transform()->ChangeStamp() : 0; };
  const std::array<uint64_t, 4> stamps{stampOf(course), stampOf(road), stampOf(pipes), stampOfComponent(wayPoint)};
  if (v.course.Get() == course && v.wayPoint.Get() == wayPoint && v.made == sph::Object::CreatedCount() &&
      v.stamps == stamps)
    return;
  v = CourseView{};
  v.course = course;
  v.wayPoint = sph::Ref<sph::Component>(const_cast<sph::Component*>(wayPoint));
  v.made = sph::Object::CreatedCount();
  v.stamps = stamps;
  v.line = Centreline(p);
  for (size_t i = 1; i < v.line.size(); ++i)
    if (v.line[i].z < v.line[i - 1].z) v.lineForward = false;
  if (!course) return;
  // Tags only ever leave obstacles, so the list is checked again per read.
  Walk(course->transform(), [&](sph::GameObject& o) {
    if (o.CompareTag("Obstacle")) v.obstacles.emplace_back(&o);
  });
  v.balls = Group(course, "EnemyList");
  if (pipes)
    for (sph::Transform* c : pipes->transform()->Children()) {
      const glm::vec3 end = c->Position();
      const float length = c->LossyScale().z * 11.195f / 30.0f;
      v.pipes.push_back({end.x - PathX(v.line, v.lineForward, p, end.z), end.z - length, end.z});
    }
  if (road) {
    v.hasRoad = true;
    // Only the local x and z of a sample matter: toLocal * (x, 0, z, 1) is
    // col0 * x + (col2 * z + col3), summed in that order per component.
    for (sph::Transform* c : road->transform()->Children()) {
      auto* box = c->gameObject()->GetComponent<sph::BoxCollider>();
      if (!box) continue;
      const glm::mat4 m = c->WorldToLocalMatrix();
      const glm::vec3 half = box->size() / 2.0f;
      v.road.push_back({c->Position().z, box->size().z / 2 + box->size().x / 2, m[0].x, m[0].z, m[2].x, m[2].z,
                        m[3].x, m[3].z, half.x - EDGE_MARGIN, half.z});
    }
  }
}

float Bot::ChooseLateral() const {
  const Player* p = Player::instance.Get();
  if (!p) return 0.0f;
  const glm::vec3 pos = p->transform()->Position();
  const int value = Player::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, 10))];
  sph::GameObject* course = Course(courseSeen_);
  ReadCourse(course, *p);
  const CourseView& view = view_;
  const std::vector<glm::vec3>& line = view.line;
  const bool forward = view.lineForward;

  struct Danger { float lateral, z, clearance; };
  std::vector<Danger> dangers;
  float bestBallZ = std::numeric_limits<float>::max();
  float target = p->Holder() ? p->Holder()->LocalPosition().y : 0.0f;
  bool haveTarget = false;
  if (course) {
    for (const sph::Ref<sph::GameObject>& ref : view.obstacles) {
      sph::GameObject* found = ref.Get();
      if (!found) continue;
      sph::GameObject& o = *found;
      if (!o.activeInHierarchy() || !o.CompareTag("Obstacle")) continue;
      const glm::vec3 at = o.transform()->Position();
      const float ahead = at.z - pos.z;
      if (ahead > -3.0f && ahead < DANGER_AHEAD)
        dangers.push_back({at.x - PathX(line, forward, *p, at.z), at.z, SAW_CLEARANCE});
    }
    const std::string valueTag = std::to_string(value);
    if (sph::GameObject* balls = view.balls.Get())
      for (sph::Transform* c : balls->transform()->Children()) {
        sph::GameObject& b = *c->gameObject();
        if (!b.activeInHierarchy() || b.tag() != valueTag) continue;
        const glm::vec3 at = c->Position();
        const float ahead = at.z - pos.z;
        if (ahead < 1.0f || ahead > LOOK_AHEAD || at.y < 0.0f || at.z >= bestBallZ) continue;
        bestBallZ = at.z;
        target = at.x - PathX(line, forward, *p, at.z);
        haveTarget = true;
      }
  }
  // Road ahead: for each sample z, which laterals have a road box under them
  // (with a margin from its edge). Where no lateral has road the whole road
  // is cut (a short gap rolled over at speed, or pipes): that sample does not
  // count; where only some have, the rest is a hole to steer around.
  constexpr int LANES = 57;  // candidates −7 … 7 every 0.25
  using Lanes = std::array<uint8_t, LANES>;
  std::vector<Lanes> holeRows;
  if (view.hasRoad) {
    std::vector<const CourseView::Box*> near;
    for (const CourseView::Box& b : view.road) {
      const float dz = b.z - pos.z;
      if (dz + b.reach > 0.0f && dz - b.reach < HOLE_AHEAD) near.push_back(&b);
    }
    // Rows padded to a whole number of vector widths so the lane loops need
    // no tail and compile to vector code; the lanes past LANES are ignored.
    constexpr size_t PADDED = 64;
    std::array<float, PADDED> laneX;
    for (float ahead = HOLE_STEP; ahead <= HOLE_AHEAD; ahead += HOLE_STEP) {
      const float z = pos.z + ahead, x0 = PathX(line, forward, *p, z);
      const auto lane = [x0](int i) { return x0 + static_cast<float>(i - 28) * 0.25f; };
      const float firstX = lane(0), lastX = lane(LANES - 1);
      // A lane is on the road when any box holds it; boxes outer, lanes
      // inner, so the test runs over a plain row.
      std::array<uint8_t, PADDED> onRoadPadded{};
      bool reached = false, covered = false;
      for (const CourseView::Box* box : near) {
        const CourseView::Box& b = *box;
        const float bx = b.cx * z + b.dx, bz = b.cz * z + b.dz;
        // Each local coordinate is monotone over the lanes (rounding keeps
        // order), so when both end lanes lie beyond the same edge, all do.
        const float x0l = b.ax * firstX + bx, x1l = b.ax * lastX + bx;
        const float z0l = b.az * firstX + bz, z1l = b.az * lastX + bz;
        if ((x0l > b.halfX && x1l > b.halfX) || (x0l < -b.halfX && x1l < -b.halfX) ||
            (z0l > b.halfZ && z1l > b.halfZ) || (z0l < -b.halfZ && z1l < -b.halfZ))
          continue;
        // By the same order, when both end lanes lie inside, all do: the
        // whole row is on the road and holds no hole (a straight road's rows).
        if (std::abs(x0l) <= b.halfX && std::abs(x1l) <= b.halfX && std::abs(z0l) <= b.halfZ &&
            std::abs(z1l) <= b.halfZ) {
          covered = true;
          break;
        }
        if (!reached) {
          for (size_t i = 0; i < PADDED; ++i) laneX[i] = lane(static_cast<int>(i));
          reached = true;
        }
        for (size_t i = 0; i < PADDED; ++i) {
          const float lx = b.ax * laneX[i] + bx, lz = b.az * laneX[i] + bz;
          onRoadPadded[i] |= static_cast<uint8_t>((std::abs(lx) <= b.halfX) & (std::abs(lz) <= b.halfZ));
        }
      }
      if (covered || !reached) continue;  // all road, or no road at all under this row
      Lanes onRoad;
      std::copy_n(onRoadPadded.begin(), LANES, onRoad.begin());
      // Some lane on the road and some off it, read eight lanes a word (each
      // lane is 0 or 1).
      constexpr uint64_t ALL_ON = 0x0101010101010101ull;
      bool any = false, hole = false;
      for (size_t w = 0; w + 8 <= LANES; w += 8) {
        uint64_t word;
        std::memcpy(&word, onRoad.data() + w, 8);
        any |= word != 0;
        hole |= word != ALL_ON;
      }
      for (size_t i = LANES / 8 * 8; i < LANES; ++i) {
        any |= onRoad[i] != 0;
        hole |= onRoad[i] == 0;
      }
      if (any && hole) holeRows.push_back(onRoad);
    }
  }

  // Pipes within reach: only their middles are safe.
  std::vector<float> pipeLanes;
  for (const CourseView::Pipe& pp : view.pipes)
    if (pos.z > pp.from - 14.0f && pos.z < pp.to + 1.0f) pipeLanes.push_back(pp.lateral);

  float best = target, bestCost = std::numeric_limits<float>::max();
  for (int i = -28; i <= 28; ++i) {
    float c = static_cast<float>(i) * 0.25f;
    float cost = std::abs(c - target) * (haveTarget ? 1.0f : 0.2f);
    for (const auto& row : holeRows)
      if (!row[static_cast<size_t>(i + 28)]) cost += 2000.0f;
    for (const Danger& d : dangers) {
      float gap = std::abs(c - d.lateral);
      if (gap < d.clearance) cost += 100.0f * (d.clearance - gap) + 50.0f;
    }
    if (!pipeLanes.empty()) {
      float nearest = std::numeric_limits<float>::max();
      for (float l : pipeLanes) nearest = std::min(nearest, std::abs(c - l));
      if (nearest > PIPE_TOLERANCE) cost += 100000.0f + nearest * 10.0f;  // off a pipe is a fall
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  }
  return std::clamp(best, -LATERAL_LIMIT, LATERAL_LIMIT);
}

void Bot::Steer() {
  const Player* p = Player::instance.Get();
  const GameManager* gm = GameManager::instance.Get();
  if (!p || !gm || !p->Holder()) return;
  const float w = static_cast<float>(sph::Screen::width());
  const float y = static_cast<float>(sph::Screen::height()) * 0.3f;
  if (!fingerDown_) {
    pressX_ = w / 2;
    pressLateral_ = p->Holder()->LocalPosition().y;
    input_->Press({pressX_, y});
    fingerDown_ = true;
    return;
  }
  // The drag asks for press lateral + (x − press x) / (width / 20).
  float want = std::clamp(ChooseLateral() + AimOffset(), -LATERAL_LIMIT, LATERAL_LIMIT);
  float x = std::clamp(pressX_ + (want - pressLateral_) * w / 20.0f, 0.0f, w);
  input_->MoveTo({x, y});
}

bool Bot::QueueTap(const std::string& path) {
  sph::Button* b = sph::UiTester::FindButton(path);
  if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
  sph::EventSystem::For(engine_).UpdateLayout();
  const sph::RectTransform* rect = sph::RectTransformOf(b->gameObject());
  if (!rect) return false;
  input_->Press(rect->ScreenRect().center());
  releaseDue_ = true;
  return true;
}

std::string Bot::ChooseTap() {
  GameManager* gm = GameManager::instance.Get();
  UIManager* ui = UIManager::Instance.Get();
  if (!gm || !ui) return "";
  using E_UI = Constants::E_UI;
  // The start screen: its button once it shows, tapped once per opening (a
  // second tap would ask for the ad again while the first one plays).
  if (Shown(ui->PopupNewLoadingPanel))
    return startTappedOn_.Get() == ui->PopupNewLoadingPanel.Get() ? "" : START_BUTTON;
  if (Shown(ui->PopupDialog)) {
    // The fail dialog offers the skip; every later dialog of either ad flow is declined.
    if (gm->e_UI == E_UI::DEAD && DialogTitle(*ui) == "Fail" && SkipAdReady()) return "PopupDialog/yesBtn";
    return "PopupDialog/noBtn";
  }
  if (Shown(ui->RateUsPanel)) return "RateUsPanel/btnClose";
  if (Shown(ui->PopupGameEndConfirmPanel)) {
    if (gm->e_UI != E_UI::NORMAL) return "";
    if (gm->level % 2 == 0 && tripleTriedLevel_ != gm->level) {
      sph::Button* reward = ui->GameEndRewardBtn();
      if (reward && reward->IsInteractable() && reward->gameObject()->activeInHierarchy()) {
        tripleTriedLevel_ = gm->level;
        return "btnReward";
      }
    }
    return "btnNext";
  }
  if (Shown(ui->PlayPanel) && gm->e_UI == E_UI::NORMAL) {
    if (homeSince_ < 0) homeSince_ = sph::Time::time();
    if (sph::Time::time() - homeSince_ >= HOME_WAIT_SECONDS) return "PlayPanel";
    return "";
  }
  homeSince_ = -1;
  return "";
}

void Bot::Drive() {
  constexpr int TAP_COOLDOWN_FRAMES = 30;
  if (releaseDue_) {
    input_->Release();
    releaseDue_ = false;
    tapCooldown_ = TAP_COOLDOWN_FRAMES;
    return;
  }
  if (tapCooldown_ > 0) {
    --tapCooldown_;
    return;
  }
  if (SecondPilot::Active()) {
    if (SecondPilot::Running()) {
      homeSince_ = -1;
      SteerTrack(SecondPilot::Lateral(), SecondPilot::ChooseLateral() + AimOffset());
      return;
    }
    if (fingerDown_) {
      input_->Release();
      fingerDown_ = false;
      return;
    }
    const std::string tap = ChooseSecondTap();
    if (!tap.empty() && QueueTap(tap)) homeSince_ = -1;
    return;
  }
  if (FollowPilot::Active()) {
    if (FollowPilot::Running()) {
      homeSince_ = -1;
      SteerFollow();
      return;
    }
    if (fingerDown_) {
      input_->Release();
      fingerDown_ = false;
      return;
    }
    const std::string tap = ChooseFollowTap();
    if (!tap.empty() && QueueTap(tap) && tap == "PageMain") homeSince_ = -1;
    return;
  }
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !Player::instance || !UIManager::Instance) return;
  const UIManager* ui = UIManager::Instance.Get();
  if (!gm->_isStopped && !Shown(ui->PopupNewLoadingPanel) && !Shown(ui->firstImg)) {
    homeSince_ = -1;
    Steer();
    return;
  }
  if (fingerDown_) {
    input_->Release();
    fingerDown_ = false;
    return;
  }
  const std::string tap = ChooseTap();
  if (!tap.empty() && QueueTap(tap)) NoteTap(tap);
}

void Bot::NoteTap(const std::string& tap) {
  if (tap == "PlayPanel") homeSince_ = -1;
  if (tap == START_BUTTON)
    if (const UIManager* ui = UIManager::Instance.Get()) startTappedOn_ = ui->PopupNewLoadingPanel;
}

void Bot::SetAdFaults(uint64_t seed) {
  faults_ = true;
  faultRandom_ = sph::RandomGenerator(seed);
}

void Bot::DrawFault(BotLevelResult& level) {
  // One ad network for the whole level: the name is what --ads would say.
  static const char* const FAULTS[] = {"fill=always", "fill=never", "fill=0.5", "watch=early",
                                       "show-error=on", "net=off", "pause"};
  constexpr int COUNT = static_cast<int>(sizeof(FAULTS) / sizeof(FAULTS[0]));
  const int pick = std::min(COUNT - 1, static_cast<int>(faultRandom_.NextDouble() * COUNT));
  level.fault = FAULTS[pick];
  sph::AdBehaviour b;
  b.latencySeconds = 1.0;
  b.lengthSeconds = 2.0;
  std::optional<bool> net;
  std::string error;
  if (level.fault != "pause") sph::AdNetwork::ParseSettings(level.fault, b, net, error);
  sph::AdNetwork::Configure(b);
  sph::Network::SetReachable(net.value_or(true));
  pauseDue_ = level.fault == "pause";
}

// The app goes to the background for three seconds of real time, as when the
// player switches away mid-run, and comes back.
void Bot::PauseMidRun() {
  pauseDue_ = false;
  engine_.SetApplicationPaused(true, sph::PauseSource::HOST);
  for (int i = 0; i < static_cast<int>(3.0 / dt_); ++i) Frame();
  engine_.SetApplicationPaused(false, sph::PauseSource::HOST);
}

bool Bot::Play(int levels, const std::function<void(const BotLevelResult&)>& onResult, std::string& error) {
  int reported = 0;
  double levelStart = sph::Time::realtimeSinceStartup();
  // The level under way: what it started with, and what its run did.
  BotLevelResult current;
  int goldAtStart = sph::Prefs::GetInt("GOLD", 0);
  bool ran = false;
  int waitingFrames = 0;  // frames seen with no scene ready to play
  double runStart = -1, runEnd = -1;  // game seconds
  while (reported < levels) {
    if (GameManager::quitRequested) return true;  // the player left through the exit dialog
    // The follow scene handed over to the runner: its level is over.
    if (ran && current.scene == FollowScene::NAME && engine_.ActiveScene().name() != FollowScene::NAME) {
      current.skipped = !current.won;
      Report(current, ran, goldAtStart, onResult);
      ++reported;
      levelStart = sph::Time::realtimeSinceStartup();
      continue;
    }
    // The second scene handed over to the runner: its level is over.
    if (ran && current.scene == SecondScene::NAME && engine_.ActiveScene().name() != SecondScene::NAME) {
      current.skipped = !current.won;
      Report(current, ran, goldAtStart, onResult);
      ++reported;
      levelStart = sph::Time::realtimeSinceStartup();
      continue;
    }
    if (SecondPilot::Active() && engine_.ActiveScene().name() == SecondScene::NAME) {
      if (sph::Time::realtimeSinceStartup() - levelStart > LEVEL_LIMIT_SECONDS) {
        error = "the second scene made no progress for " + std::to_string(static_cast<int>(LEVEL_LIMIT_SECONDS)) + " s";
        return false;
      }
      if (PlaySecond(current, ran, goldAtStart, onResult)) {
        ++reported;
        levelStart = sph::Time::realtimeSinceStartup();
      }
      continue;
    }
    if (FollowPilot::Active() && engine_.ActiveScene().name() == FollowScene::NAME) {
      if (sph::Time::realtimeSinceStartup() - levelStart > LEVEL_LIMIT_SECONDS) {
        error = "level " + std::to_string(FollowPilot::Level()) + " in the follow scene made no progress for " +
                std::to_string(static_cast<int>(LEVEL_LIMIT_SECONDS)) + " s";
        return false;
      }
      if (PlayFollow(current, ran, goldAtStart, onResult)) {
        ++reported;
        levelStart = sph::Time::realtimeSinceStartup();
      }
      continue;
    }
    GameManager* gm = GameManager::instance.Get();
    Player* p = Player::instance.Get();
    UIManager* ui = UIManager::Instance.Get();
    if (!gm || !p || !ui) {
      // A scene is being loaded, or has not taken its first frame yet.
      if (++waitingFrames <= 2 || engine_.IsSceneLoadPending()) {
        Frame();
        continue;
      }
      error = "no scene to play: neither the follow scene nor the runner scene is running";
      return false;
    }
    waitingFrames = 0;
    if (sph::Time::realtimeSinceStartup() - levelStart > LEVEL_LIMIT_SECONDS) {
      error = "level " + std::to_string(gm->level) + " on course " + std::to_string(p->pathCreatorID) +
              " made no progress for " + std::to_string(static_cast<int>(LEVEL_LIMIT_SECONDS)) + " s (flow " +
              std::string(ToString(gm->e_UI)) + ", step " + std::string(ToString(gm->e_GAMESTATUS)) + ")";
      return false;
    }
    if (!ran) {
      current.scene = MainScene::NAME;
      current.level = gm->level;
      current.course = p->pathCreatorID;
      if (faults_ && current.fault.empty()) DrawFault(current);
    }
    // Behind the start screen nothing has rolled yet (the controller may not
    // even have taken its first frame, before which it is not stopped).
    const bool starting = Shown(ui->PopupNewLoadingPanel) || Shown(ui->firstImg);
    if (!gm->_isStopped && !starting) {
      ran = true;
      if (pauseDue_ && sph::Time::time() - runStart > 3.0 && runStart >= 0) PauseMidRun();
      current.won = false;
      // A run starts on the first rolling frame after a stop (a stop without
      // a result, as before the first play, starts the count again).
      if (runStart < 0 || runEnd >= 0) {
        runStart = sph::Time::time();
        runEnd = -1;
      }
      Steer();
      Frame();
      current.ballValue = Player::SCORE_BALL[static_cast<size_t>(std::clamp(p->childBallID, 0, 10))];
      continue;
    }
    if (ran && gm->_finishLineOn) current.won = true;
    // The run ended the first frame the controller stopped it.
    if (ran && runStart >= 0 && runEnd < 0) runEnd = sph::Time::time();
    if (fingerDown_) {
      LiftFinger();
      continue;
    }
    // Back on a home page after the run: the level is over.
    if (ran && Shown(ui->PlayPanel) && gm->e_UI == Constants::E_UI::NORMAL && !gm->_finishLineOn &&
        !engine_.IsApplicationPaused()) {
      current.skipped = !current.won && gm->level != current.level;
      current.seconds = runStart < 0 ? 0.0 : runEnd - runStart;
      Report(current, ran, goldAtStart, onResult);
      ++reported;
      runStart = runEnd = -1;
      levelStart = sph::Time::realtimeSinceStartup();
      continue;
    }
    const std::string tap = engine_.IsApplicationPaused() ? "" : ChooseTap();
    if (!tap.empty() && TapIfShown(tap)) {
      NoteTap(tap);
      continue;
    }
    Frame();
  }
  return true;
}

void Bot::Report(BotLevelResult& current, bool& ran, int& goldAtStart,
                 const std::function<void(const BotLevelResult&)>& onResult) {
  if (current.scene == FollowScene::NAME || current.scene == SecondScene::NAME)
    current.seconds = followRunStart_ < 0 || followRunEnd_ < 0 ? 0.0 : followRunEnd_ - followRunStart_;
  followRunStart_ = followRunEnd_ = -1;
  current.gold = sph::Prefs::GetInt("GOLD", 0);
  current.paid = current.gold - goldAtStart;
  onResult(current);
  goldAtStart = current.gold;
  current = BotLevelResult{};
  ran = false;
}

void Bot::SteerFollow() { SteerTrack(FollowPilot::Lateral(), FollowPilot::ChooseLateral() + AimOffset()); }

void Bot::SteerTrack(float lateral, float want) {
  const float w = static_cast<float>(sph::Screen::width());
  const float y = static_cast<float>(sph::Screen::height()) * 0.3f;
  if (!fingerDown_) {
    pressX_ = w / 2;
    pressLateral_ = lateral;
    input_->Press({pressX_, y});
    fingerDown_ = true;
    return;
  }
  // The drag asks for press lateral + (x − press x) / (width / 20).
  want = std::clamp(want, -LATERAL_LIMIT, LATERAL_LIMIT);
  const float x = std::clamp(pressX_ + (want - pressLateral_) * w / 20.0f, 0.0f, w);
  input_->MoveTo({x, y});
}

std::string Bot::ChooseSecondTap() {
  // The fail dialog: the skip costs no ad in this scene.
  auto shown = [](const char* name) { return Shown(sph::Ref<sph::GameObject>(sph::UiTester::FindControl(name))); };
  if (shown("PanelDialog")) return "PanelDialog/yesBtn";
  if (shown("PageLevelUp")) return "PageLevelUp/btnNextLevel";
  if (shown("PageHome")) {
    if (homeSince_ < 0) homeSince_ = sph::Time::time();
    if (sph::Time::time() - homeSince_ >= HOME_WAIT_SECONDS) return "PageHome/btnStart";
    return "";
  }
  homeSince_ = -1;
  return "";
}

bool Bot::PlaySecond(BotLevelResult& current, bool& ran, int& goldAtStart,
                     const std::function<void(const BotLevelResult&)>& onResult) {
  if (!ran) {
    current.scene = SecondScene::NAME;
    current.level = sph::Prefs::GetInt("LEVEL", 1);
    current.course = 0;  // the scene's one course
  }
  if (SecondPilot::Running()) {
    ran = true;
    if (followRunStart_ < 0) followRunStart_ = sph::Time::time();
    SteerTrack(SecondPilot::Lateral(), SecondPilot::ChooseLateral() + AimOffset());
    Frame();
    current.ballValue = SecondPilot::BallValue();
    return false;
  }
  if (ran && SecondPilot::Won()) current.won = true;
  if (ran && followRunEnd_ < 0) followRunEnd_ = sph::Time::time();
  if (fingerDown_) {
    LiftFinger();
    return false;
  }
  const std::string tap = engine_.IsApplicationPaused() ? "" : ChooseSecondTap();
  if (!tap.empty() && TapIfShown(tap)) {
    if (tap == "PageHome/btnStart") homeSince_ = -1;
    return false;
  }
  Frame();
  return false;
}

std::string Bot::ChooseFollowTap() {
  // A first start opens the guide: its start button, once (the guide then
  // waits for its ad and closes by itself).
  if (const PageGuide* guide = PageGuide::instance.Get();
      guide && guide->gameObject()->activeInHierarchy() && !guide->isStartTap)
    return "PageGuide/startBtn";
  if (sph::GameObject* dialog = sph::UiTester::FindControl("PageDialogOld"); dialog && dialog->activeInHierarchy()) {
    const auto* d = dialog->GetComponent<PageDialogOld>();
    const std::string title = d && d->title ? d->title->text : std::string();
    // The fail dialog offers the skip; every later dialog of the ad flows is declined.
    if (title == "Fail" && SkipAdReady()) return "PageDialogOld/yesBtn";
    return "PageDialogOld/noBtn";
  }
  if (sph::GameObject* finish = sph::UiTester::FindControl("PageFinishOld"); finish && finish->activeInHierarchy())
    return "PageFinishOld/btnNext";
  sph::GameObject* home = sph::UiTester::FindControl("PageMain");
  const FollowPlayer* p = FollowPlayer::instance.Get();
  if (home && home->activeInHierarchy() && p && p->runningSpeed() == 0.0f) {
    if (homeSince_ < 0) homeSince_ = sph::Time::time();
    if (sph::Time::time() - homeSince_ >= HOME_WAIT_SECONDS) return "PageMain";
    return "";
  }
  homeSince_ = -1;
  return "";
}

bool Bot::PlayFollow(BotLevelResult& current, bool& ran, int& goldAtStart,
                     const std::function<void(const BotLevelResult&)>& onResult) {
  if (!ran) {
    current.scene = FollowScene::NAME;
    current.level = FollowPilot::Level();
    current.course = current.level - 1;  // the level's map
    if (faults_ && current.fault.empty()) DrawFault(current);
  }
  if (FollowPilot::Running()) {
    ran = true;
    if (followRunStart_ < 0) followRunStart_ = sph::Time::time();
    if (pauseDue_ && sph::Time::time() - followRunStart_ > 3.0) PauseMidRun();
    SteerFollow();
    Frame();
    current.ballValue = FollowPilot::BallValue();
    return false;
  }
  if (ran && FollowPilot::Won()) current.won = true;
  if (ran && followRunEnd_ < 0) followRunEnd_ = sph::Time::time();
  if (fingerDown_) {
    LiftFinger();
    return false;
  }
  // Back on the home page after a run: the level was lost and is played again.
  sph::GameObject* home = sph::UiTester::FindControl("PageMain");
  if (ran && home && home->activeInHierarchy() && !engine_.IsApplicationPaused()) {
    Report(current, ran, goldAtStart, onResult);
    return true;
  }
  const std::string tap = engine_.IsApplicationPaused() ? "" : ChooseFollowTap();
  if (!tap.empty() && TapIfShown(tap)) {
    if (tap == "PageMain") homeSince_ = -1;
    return false;
  }
  Frame();
  return false;
}

}  // namespace sph_app
