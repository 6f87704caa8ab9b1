// The frames drawn in the window right after a new course is built — a won
// level's Next, a lost level skipped for a video, a lost level tried again —
// show the course ahead of the ball and the ball itself, from the very first
// one: no stale camera looking at where the old course was, no preview
// flight looking back at the first road piece, no frame without the ball.
//
// Each frame is read from the 3D view alone (no interface over it). The
// course is its ball path sampled every few units from the ball on: every
// sample in front of the camera and nearer than its far plane must land
// inside the view, and almost all of them (gaps in the road are water) must
// show something else than the water beside the road at the same distance.
// The ball's centre must show something else than the road beside it.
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

// What is wrong with this frame, empty when nothing.
std::string Judge(sph::Engine& engine, const sph::RgbaImage& image) {
  const Player* player = Player::instance.Get();
  if (!player) return "no player";
  sph::DrawList list;
  sph::SceneWalk::Collect(engine, list);
  const glm::ivec2 size(image.width, image.height);
  std::ostringstream why;

  sph::Transform* holder = player->Holder();
  sph::Transform* ball = holder && player->childBallID < holder->ChildCount() ? holder->GetChild(player->childBallID) : nullptr;
  if (!ball || !ball->gameObject()->activeInHierarchy()) return "the player's ball is not shown";
  const glm::vec3 centre = ball->Position();
  const Pixel b = Project(list.camera.viewProjection, centre, size);
  const Pixel beside = Project(list.camera.viewProjection, centre + glm::vec3(4.0f, 0.0f, 0.0f), size);
  if (!b.inFront || !b.inside) return "the ball is out of the view";
  if (Difference(image, b.at, beside.at) < DIFFERENT) why << "the ball is not drawn at its place; ";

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

// Waits for the course to be replaced, then draws the 3D view of the
// checked frames after it and judges them.
class FirstFrames final : public sph::EngineSystem {
 public:
  FirstFrames(sph::Engine& engine, sph::DesktopView& view) : engine_(engine), view_(view) {}
  void EndOfFrame() override {
    const sph::GameObject* course = engine_.FindWithTag("PathCreator");
    const uint64_t id = course ? course->InstanceId() : 0;
    if (first_ == 0) first_ = id;
    if (since_ < 0 && id != first_) since_ = 0;
    if (since_ < 0) return;
    for (int f : CHECKED)
      if (f == since_) {
        view_.Sync(nullptr);
        view_.Draw(engine_, sph::DesktopView::SCENE);
        const std::string wrong = Judge(engine_, view_.ReadPixels());
        if (!wrong.empty()) problems += "frame " + std::to_string(since_) + " after the new course: " + wrong + "\n";
        ++judged;
      }
    ++since_;
  }
  std::string problems;
  int judged = 0;

 private:
  sph::Engine& engine_;
  sph::DesktopView& view_;
  uint64_t first_ = 0;
  int since_ = -1;
};

struct Case {
  const char* name;
  const char* script;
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

  std::vector<sph_app::ScenarioCommand> script;
  ASSERT_TRUE(sph_app::ParseScenario(std::string(PASS_START) + GetParam().script, script, error)) << error;
  sph::Prefs::OpenInMemory();
  sph::Prefs::SetInt("LEVEL", 2);
  sph::Prefs::SetInt("PATHCREATORID", 0);
  sph::Log::SetEcho(false);
  sph::LogCapture log;
  {
    sph::Engine engine;
    auto input = std::make_shared<sph::ScriptedInput>();
    engine.SetInputSource(input);
    MainScene::Register(engine);
    engine.LoadSceneNow(MainScene::NAME);
    GameManager::quitRequested = false;
    view->Sync(nullptr);
    FirstFrames* frames = engine.AddSystem<FirstFrames>(engine, *view);
    sph_app::ScenarioRunner runner(engine, FRAME, input, log);
    std::string failure;
    EXPECT_TRUE(runner.Run(script, failure)) << failure;
    EXPECT_EQ(frames->judged, static_cast<int>(std::size(CHECKED))) << "the course was replaced in time";
    EXPECT_EQ(frames->problems, "");
  }
  sph::Log::SetEcho(true);
  sph::Prefs::Close();
}

INSTANTIATE_TEST_SUITE_P(NewCourse, FirstFrameTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
