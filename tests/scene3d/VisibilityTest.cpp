// Renderers' world bounds and the visibility test that tells objects when a
// camera starts and stops seeing them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/scene3d/VirtualCamera.h"
#include "platform/scene3d/VisibilitySystem.h"

using namespace sph;

namespace {

// Keeps the visibility calls its object receives, as the game's balls do.
class SeenLog : public Component {
 public:
  std::string events;  // "+" on becoming visible, "-" on becoming invisible
  void OnBecameVisible() override { events += "+"; }
  void OnBecameInvisible() override { events += "-"; }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RendererTest, WorldBoundsFollowTheWholeParentChain) {
  Engine engine;
  GameObject* parent = CreateObject("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = CreateObject("child", parent->transform());
  child->transform()->SetLocalPosition({0, 1, 0});
  child->transform()->SetLocalEulerAngles({0, 45, 0});
  auto* box = child->AddComponent<MeshRenderer>(MeshKind::BOX);
  const float diag = std::sqrt(2.0f);  // a unit cube turned 45 degrees, then doubled
  ExpectNear(box->bounds().center, {10, 2, 0}, 1e-5f);
  ExpectNear(box->bounds().extents, {diag, 1, diag}, 1e-5f);

  auto* plane = CreateObject("water")->AddComponent<MeshRenderer>(MeshKind::PLANE);
  plane->transform()->SetLocalScale({40, 1, 100});
  ExpectNear(plane->bounds().extents, {20, 0, 50}, 1e-5f);
  plane->SetLocalBounds({{0, 0, 1}, {1, 1, 1}});  // custom extent replaces the shape's
  ExpectNear(plane->bounds().center, {0, 0, 100}, 1e-5f);

  EXPECT_TRUE(box->materials.empty());
  box->material().mainTexture = "road_3";
  box->materials[0].numberLabel = 64;
  EXPECT_EQ(box->materials.size(), 1u);
  EXPECT_EQ(box->material().mainTexture, "road_3");
}

class VisibilityTest : public testing::Test {
 protected:
  // A renderer made before any camera, so the test system comes first: the
  // camera must still be moved before the test runs.
  VisibilityTest() {
    ball = CreateObject("ball");
    ball->transform()->SetPosition({0, 0, 20});
    renderer = ball->AddComponent<MeshRenderer>(MeshKind::SPHERE);
    seen = ball->AddComponent<SeenLog>();
    GameObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    vcam = CreateObject("vcam")->AddComponent<VirtualCamera>();  // at the origin, looking +z
  }
  void MoveBallTo(glm::vec3 p) {
    ball->transform()->SetPosition(p);
    engine.Frame(0.02);
  }

  Engine engine;
  GameObject* ball;
  MeshRenderer* renderer;
  SeenLog* seen;
  VirtualCamera* vcam;
};

TEST_F(VisibilityTest, EntersAndLeavesAsItMovesBehindTheCamera) {
  struct Step {
    glm::vec3 at;
    const char* events;  // all calls so far
  } steps[] = {
      {{0, 0, 20}, "+"},     // in front at the first test: told visible
      {{0, 0, 25}, "+"},     // still seen: no new call
      {{0, 0, -5}, "+-"},    // behind the camera
      {{0, 0, -50}, "+-"},   // still unseen
      {{0, 0, 0.2f}, "+-+"}, // its bounds reach past the near plane
      {{300, 0, 20}, "+-+-"},// far off to the side
      {{0, 0, 2000}, "+-+-"},// beyond the far plane
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.at.x << "," << s.at.z);
    MoveBallTo(s.at);
    EXPECT_EQ(seen->events, s.events);
    EXPECT_EQ(renderer->isVisible(), s.events[std::string(s.events).size() - 1] == '+');
  }
}

TEST_F(VisibilityTest, NeverSeenMeansNeverToldUnseen) {
  ball->transform()->SetPosition({0, 0, -30});
  engine.RunFrames(3, 0.02);
  EXPECT_EQ(seen->events, "");
  // The camera turns round (a switch to another virtual camera, cut).
  GameObject* back = CreateObject("back");
  back->transform()->SetEulerAngles({0, 180, 0});
  back->AddComponent<VirtualCamera>();
  CameraBrain::Of(engine).defaultBlend.style = BlendStyle::CUT;
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+");  // seen in the very frame the camera turned
}

TEST_F(VisibilityTest, HidingWhileSeenCountsAsLeavingTheView) {
  engine.Frame(0.02);
  ASSERT_EQ(seen->events, "+");
  ball->SetActive(false);  // pooled away while on screen
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+-");
  ball->SetActive(true);
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+-+");
  renderer->SetEnabled(false);  // renderer switched off
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+-+-");
  renderer->SetEnabled(true);
  ball->SetLayer(Layers::UI);  // a layer the camera does not draw
  Camera::main()->cullingMask = ~(1u << Layers::UI);
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+-+-");
  DestroyImmediate(Camera::main()->gameObject());  // no camera at all
  ball->SetLayer(Layers::DEFAULT);
  engine.Frame(0.02);
  EXPECT_EQ(seen->events, "+-+-");
  EXPECT_EQ(VisibilitySystem::Of(engine).RendererCount(), 1u);
}

TEST_F(VisibilityTest, ARendererNobodyWatchesStillAnswersAndAWatcherAddedLaterIsTold) {
  // A road cube in view with no component that cares: not tested per frame,
  // but asked, it answers against the cameras of the last test.
  GameObject* cube = CreateObject("cube");
  cube->transform()->SetPosition({0, 0, 30});
  auto* cubeRenderer = cube->AddComponent<MeshRenderer>(MeshKind::BOX);
  engine.Frame(0.02);
  EXPECT_TRUE(cubeRenderer->isVisible());
  cube->transform()->SetPosition({0, 0, -30});
  EXPECT_FALSE(cubeRenderer->isVisible());

  // Back in view, it gains a watcher: the next test tells it, as a first answer.
  cube->transform()->SetPosition({0, 0, 30});
  engine.Frame(0.02);
  auto* log = cube->AddComponent<SeenLog>();
  EXPECT_EQ(log->events, "");
  engine.Frame(0.02);
  EXPECT_EQ(log->events, "+");
  EXPECT_TRUE(cubeRenderer->isVisible());

  // Its watcher gone (at the end of this frame), the ball's watching goes on.
  Destroy(log);
  MoveBallTo({0, 0, -5});
  EXPECT_EQ(seen->events, "+-");
}

TEST_F(VisibilityTest, BallsAlongALongRoadAreToldExactlyWhatTheFrustumSees) {
  // Balls every 7 units down a road and a few off to the sides, in blocks
  // that lie wholly out of view most of the time; the camera travels down
  // the road and swings round. Each ball's last call must match the camera's
  // own frustum test of its bounds, frame by frame, and none may be told
  // twice in a row.
  std::vector<MeshRenderer*> renderers;
  std::vector<SeenLog*> logs;
  for (int k = 0; k < 150; ++k) {
    GameObject* b = CreateObject("ball" + std::to_string(k));
    const float side = k % 5 == 0 ? 60.0f * static_cast<float>(k % 3 - 1) : 0.0f;
    b->transform()->SetPosition({side, 0.0f, 7.0f * static_cast<float>(k) - 40.0f});
    renderers.push_back(b->AddComponent<MeshRenderer>(MeshKind::SPHERE));
    logs.push_back(b->AddComponent<SeenLog>());
  }
  int told = 0;
  for (int frame = 0; frame < 220; ++frame) {
    vcam->transform()->SetPosition({0.0f, 2.0f, 4.0f * static_cast<float>(frame)});
    vcam->transform()->SetEulerAngles({0.0f, frame > 150 ? 3.0f * static_cast<float>(frame - 150) : 0.0f, 0.0f});
    engine.Frame(0.02);
    const Frustum f = Camera::main()->GetFrustum();
    for (size_t k = 0; k < renderers.size(); ++k) {
      const std::string& e = logs[k]->events;
      const bool seen = f.Intersects(renderers[k]->bounds());
      ASSERT_EQ(!e.empty() && e.back() == '+', seen) << "ball " << k << " at frame " << frame;
      ASSERT_EQ(e.find("++"), std::string::npos);
      ASSERT_EQ(e.find("--"), std::string::npos);
    }
  }
  for (SeenLog* l : logs) told += static_cast<int>(l->events.size());
  EXPECT_GT(told, 150);  // every ball on the road came into view and left it
}

}  // namespace
