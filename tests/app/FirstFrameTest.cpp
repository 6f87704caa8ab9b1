// The frames drawn in the window right after a new course is built — a won
// level's Next or Try again, a lost level skipped for a video or tried
// again, in the runner, and a lost follow level tried again — show the ball
// and the course ahead of it from the very first one: no stale camera
// looking at where the old course was, no preview flight looking back at the
// first road piece, no camera gliding back over the course without the ball.
//
// Each frame is read from the 3D view alone (no interface over it). The
// ball's centre must show something else than the road beside it. The
// runner's course is its ball path sampled every few units from the ball on:
// every sample in front of the camera and nearer than its far plane must
// land inside the view, and almost all of them (gaps in the road are water)
// must show something else than the water beside the road at the same
// distance. The follow track winds out of the view, so there the camera must
// stand still instead: where it rests once the home page waits.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <glm/glm.hpp>

#include "app/DesktopRunner.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/XvfbRerun.h"
#include "frontend/DesktopView.h"
#include "frontend/SceneWalk.h"
#include "follow/FollowGameManager.h"
#include "follow/FollowPlayer.h"
#include "level/WayPoint.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/scene3d/Camera.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "scenes/FollowScene.h"
#include "scenes/MainScene.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// Frames after the course change that are looked at: the first ones, the
// camera's blend time (0.5 s) and through the preview flight (1.5 s) to the
// main camera.
constexpr int CHECKED[] = {0, 1, 2, 6, 15, 29, 31, 45, 60, 89, 91, 100};
constexpr float SAMPLE_STEP = 12.0f;      // scene units along the ball path
constexpr float SIDE = 45.0f;             // scene units beside the road: water
constexpr float ROAD_SHARE = 0.85f;       // of the samples in view that must differ from the water
constexpr int DIFFERENT = 60;             // summed channel difference that tells two surfaces apart

struct Pixel {
  bool inFront = false, beyondFar = false, inside = false;
  glm::ivec2 at{0};
};

Pixel Project(const glm::mat4& viewProjection, glm::vec3 world, glm::ivec2 size) {
  Pixel p;
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  p.inFront = clip.w > 1e-4f;
  if (!p.inFront) return p;
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  p.beyondFar = ndc.z > 1.0f;
  p.at = {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
          static_cast<int>((ndc.y * 0.5f + 0.5f) * static_cast<float>(size.y))};
  p.inside = std::abs(ndc.x) < 1.0f && std::abs(ndc.y) < 1.0f;
  return p;
}

// Summed channel difference of two pixels (bottom-left origin) of the picture.
int Difference(const sph::RgbaImage& image, glm::ivec2 a, glm::ivec2 b) {
  auto at = [&](glm::ivec2 p) {
    p = glm::clamp(p, glm::ivec2(0), glm::ivec2(image.width - 1, image.height - 1));
    return &image.pixels[(static_cast<size_t>(image.height - 1 - p.y) * static_cast<size_t>(image.width) +
                          static_cast<size_t>(p.x)) * 4];
  };
  const uint8_t *p = at(a), *q = at(b);
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}

// The ball path of the current course, in travel order.
std::vector<glm::vec3> BallPath(const Player& player) {
  std::vector<glm::vec3> out;
  const WayPoint* wp = player.wayPoint.Get();
  if (!wp) return out;
  if (wp->waypoints) {
    for (const auto& w : *wp->waypoints)
      if (auto* o = w.Get()) out.push_back(o->transform()->Position());
  } else {
    for (sph::Transform* t : wp->transform()->Children()) out.push_back(t->Position());
  }
  return out;
}

// What is wrong with the ball in this frame, empty when nothing.
std::string JudgeBall(const sph::DrawList& list, const sph::RgbaImage& image, const sph::GameObject* ball) {
  if (!ball || !ball->activeInHierarchy()) return "the player's ball is not shown; ";
  const glm::ivec2 size(image.width, image.height);
  const glm::vec3 centre = ball->transform()->Position();
  const Pixel b = Project(list.camera.viewProjection, centre, size);
  const Pixel beside = Project(list.camera.viewProjection, centre + glm::vec3(4.0f, 0.0f, 0.0f), size);
  if (!b.inFront || !b.inside) return "the ball is out of the view; ";
  if (Difference(image, b.at, beside.at) < DIFFERENT) return "the ball is not drawn at its place; ";
  return "";
}

// The runner's ball and the course ahead of it.
std::string JudgeRunner(sph::Engine& engine, const sph::RgbaImage& image) {
  const Player* player = Player::instance.Get();
  if (!player) return "no player";
  sph::DrawList list;
  sph::SceneWalk::Collect(engine, list);
  const glm::ivec2 size(image.width, image.height);
  std::ostringstream why;

  sph::Transform* holder = player->Holder();
  sph::Transform* ball = holder && player->childBallID < holder->ChildCount() ? holder->GetChild(player->childBallID) : nullptr;
  why << JudgeBall(list, image, ball ? ball->gameObject() : nullptr);
  if (!ball) return why.str();
  const glm::vec3 centre = ball->Position();

  const std::vector<glm::vec3> path = BallPath(*player);
  if (path.size() < 2) return "the course has no ball path";
  int inView = 0, road = 0;
  std::string lost;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const glm::vec3 a = path[i], d = path[i + 1] - path[i];
    const float length = glm::length(d);
    for (float s = 0.0f; s < length; s += SAMPLE_STEP) {
      const glm::vec3 point = a + d * (s / length);
      if (point.z < centre.z + 4.0f) continue;  // ahead of the ball only
      const Pixel p = Project(list.camera.viewProjection, point, size);
      if (p.inFront && p.beyondFar) continue;
      if (!p.inFront || !p.inside) {
        if (lost.empty()) lost = "the course at z " + std::to_string(static_cast<int>(point.z)) + " is out of the view";
        continue;
      }
      ++inView;
      const Pixel water = Project(list.camera.viewProjection, point + glm::vec3(SIDE, 0.0f, 0.0f), size);
      if (Difference(image, p.at, water.at) >= DIFFERENT) ++road;
    }
  }
  if (!lost.empty()) why << lost << "; ";
  if (inView < 10) why << "only " << inView << " samples of the course ahead in view; ";
  else if (road < ROAD_SHARE * static_cast<float>(inView)) why << "the road is drawn at " << road << " of " << inView << " samples; ";
  return why.str();
}

// The follow scene's ball; its camera where it comes to rest is judged
// after the run (`rest`).
std::string JudgeFollow(sph::Engine& engine, const sph::RgbaImage& image) {
  const FollowPlayer* player = FollowPlayer::instance.Get();
  if (!player) return "no follow player";
  sph::DrawList list;
  sph::SceneWalk::Collect(engine, list);
  return JudgeBall(list, image, player->CurrentBall());
}

uint64_t RunnerCourse(sph::Engine& engine) {
  const sph::GameObject* course = engine.FindWithTag("PathCreator");
  return course ? course->InstanceId() : 0;
}

uint64_t FollowCourse(sph::Engine&) {
  const FollowGameManager* gm = FollowGameManager::instance.Get();
  const sph::GameObject* course = gm ? gm->currentMap.Get() : nullptr;
  return course ? course->InstanceId() : 0;
}

// Waits for the course to be replaced, then draws the 3D view of the
// checked frames after it and judges them. Records the camera of each.
class FirstFrames final : public sph::EngineSystem {
 public:
  using Course = uint64_t (*)(sph::Engine&);
  using Judge = std::string (*)(sph::Engine&, const sph::RgbaImage&);
  FirstFrames(sph::Engine& engine, sph::DesktopView& view, Course course, Judge judge)
      : engine_(engine), view_(view), course_(course), judge_(judge) {}
  void EndOfFrame() override {
    const uint64_t id = course_(engine_);
    if (first_ == 0) first_ = id;
    if (since_ < 0 && id != first_) since_ = 0;
    if (since_ < 0) return;
    for (int f : CHECKED)
      if (f == since_) {
        view_.Sync(nullptr);
        view_.Draw(engine_, sph::DesktopView::SCENE);
        const std::string wrong = judge_(engine_, view_.ReadPixels());
        if (!wrong.empty()) problems += "frame " + std::to_string(since_) + " after the new course: " + wrong + "\n";
        sph::Camera* camera = sph::Camera::main();
        cameras.push_back(camera ? camera->transform()->Position() : glm::vec3(NAN));
        ++judged;
      }
    ++since_;
  }
  std::string problems;
  int judged = 0;
  std::vector<glm::vec3> cameras;  // the camera's place in each judged frame

 private:
  sph::Engine& engine_;
  sph::DesktopView& view_;
  Course course_;
  Judge judge_;
  uint64_t first_ = 0;
  int since_ = -1;
};

struct Case {
  const char* name;
  const char* script;
  bool follow = false;  // the follow scene's level 1, else the runner's course 0
};

// Course 0 from the runner's home page: won by steering for the 256 cube
// (as the gallery's result picture), or lost to the saws without steering.
constexpr const char* PASS_START = "wait until shown PopupNewLoadingPanel/startBtn 10\n"
                                   "tap PopupNewLoadingPanel/startBtn\n"
                                   "wait until hidden firstImg 30\n"
                                   "wait 2.5\n"
                                   "tap PlayPanel\n";
#define WIN_COURSE_0                                                                                        \
  "press 0.5 0.3\nwait 2.5\ndrag 0.5 0.3 0.25 0.3 0.5\nwait 19.5\ndrag 0.25 0.3 0.5 0.3 0.5\nwait 2.5\n" \
  "drag 0.5 0.3 0.7 0.3 0.5\nwait until finished 60\nrelease\nwait until shown btnNext 8\nwait 1.5\n"
const Case CASES[] = {
    {"NextAfterAWin", WIN_COURSE_0 "tap btnNext\nwait until hidden btnNext 10\nwait 3\n"},
    {"TryAgainAfterAWin", WIN_COURSE_0 "tap btnTryAgain\nwait 3\n"},
    {"SkipForAVideo", "ads length 2\nwait until shown PopupDialog 60\ntap PopupDialog/yesBtn\nwait 8\n"},
    {"TryAgainAfterALoss", "wait until shown PopupDialog 60\ntap PopupDialog/noBtn\nwait 3\n"},
    // Steered into the pond, as the gallery's follow fail picture.
    {"FollowTryAgainAfterALoss",
     "wait 1\ntap PageMain\nwait 19\ndrag 0.5 0.3 0.3 0.3 0.5\nwait 3\nrelease\nwait until shown PageDialogOld 6\n"
     "wait 0.5\ntap PageDialogOld/noBtn\nwait 3\n",
     true},
};

#undef WIN_COURSE_0

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FirstFrameTest : public ::testing::TestWithParam<Case> {};

TEST_P(FirstFrameTest, ShowsTheCourseAheadAndTheBall) {
  std::string reason;
  if (!sph_app::HasDisplay(reason)) {
    sph_test::RerunUnderXvfb(reason, std::string("*FirstFrameTest.ShowsTheCourseAheadAndTheBall/") + GetParam().name);
    return;
  }
  sph::WindowOptions wo;
  wo.vsync = false;
  std::string error;
  std::unique_ptr<sph::DesktopView> view = sph::DesktopView::Open(wo, &error);
  if (!view) GTEST_SKIP() << "the window could not be opened: " << error;

  const Case& c = GetParam();
  std::vector<sph_app::ScenarioCommand> script;
  ASSERT_TRUE(sph_app::ParseScenario((c.follow ? "" : std::string(PASS_START)) + c.script, script, error)) << error;
  sph::Prefs::OpenInMemory();
  if (c.follow) {
    sph::Prefs::SetInt("guide", 1);  // past the first start's guide
  } else {
    sph::Prefs::SetInt("LEVEL", 2);
    sph::Prefs::SetInt("PATHCREATORID", 0);
  }
  sph::Log::SetEcho(false);
  sph::LogCapture log;
  {
    sph::Engine engine;
    auto input = std::make_shared<sph::ScriptedInput>();
    engine.SetInputSource(input);
    MainScene::Register(engine);
    FollowScene::Register(engine);
    engine.LoadSceneNow(c.follow ? FollowScene::NAME : MainScene::NAME);
    GameManager::quitRequested = false;
    view->Sync(nullptr);
    FirstFrames* frames = c.follow ? engine.AddSystem<FirstFrames>(engine, *view, FollowCourse, JudgeFollow)
                                   : engine.AddSystem<FirstFrames>(engine, *view, RunnerCourse, JudgeRunner);
    sph_app::ScenarioRunner runner(engine, FRAME, input, log);
    std::string failure;
    EXPECT_TRUE(runner.Run(script, failure)) << failure;
    ASSERT_EQ(frames->judged, static_cast<int>(std::size(CHECKED))) << "the course was replaced in time";
    EXPECT_EQ(frames->problems, "");
    if (c.follow) {
      // The home page waits for the tap: the camera rests behind the ball from the first frame.
      for (size_t i = 0; i < frames->cameras.size(); ++i)
        EXPECT_LT(glm::distance(frames->cameras[i], frames->cameras.back()), 0.05f)
            << "the camera moves in frame " << CHECKED[i] << " after the new course";
    }
  }
  sph::Log::SetEcho(true);
  sph::Prefs::Close();
}

INSTANTIATE_TEST_SUITE_P(NewCourse, FirstFrameTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
