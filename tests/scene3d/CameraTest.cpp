// The rendering camera's projection, and virtual cameras driving it through
// the brain: which one is live, blends on a switch, following and aiming.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/CameraBrain.h"
#include "platform/scene3d/VirtualCamera.h"

using namespace sph;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CameraTest, WorldToScreenMapsTheViewToPixelsAndBack) {
  Engine engine;  // 720 x 1280 screen
  auto* cam = CreateObject("Main Camera")->AddComponent<Camera>();
  const float halfH = 10.0f * std::tan(glm::radians(30.0f));  // 60 degrees vertical at distance 10
  const float halfW = halfH * 720.0f / 1280.0f;
  struct Case {
    glm::vec3 world, screen;
  } cases[] = {
      {{0, 0, 10}, {360, 640, 10}},
      {{0, halfH, 10}, {360, 1280, 10}},
      {{halfW, 0, 10}, {720, 640, 10}},
      {{-halfW, -halfH, 10}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x + c.screen.y);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 1e-2f);
  }
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind

  // Moved and turned, the round trip still lands where it started.
  cam->transform()->SetPosition({3, 7, -20});
  cam->transform()->SetEulerAngles({25, 40, 0});
  for (glm::vec3 p : {glm::vec3(4, 5, 0), glm::vec3(10, 0, -5), glm::vec3(0, 12, 3)}) {
    glm::vec3 s = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
  }
}

class BrainTest : public testing::Test {
 protected:
  BrainTest() {
    GameObject* c = CreateObject("Main Camera");
    c->SetTag("MainCamera");
    camera = c->AddComponent<Camera>();
    a = MakeVcam("vcamA", {0, 10, -10}, {30, 0, 0}, 60);
    b = MakeVcam("vcamB", {20, 4, 0}, {10, 90, 0}, 40);
    b->gameObject()->SetActive(false);
  }
  VirtualCamera* MakeVcam(const char* name, glm::vec3 pos, glm::vec3 euler, float fov) {
    GameObject* o = CreateObject(name);
    o->transform()->SetPosition(pos);
    o->transform()->SetEulerAngles(euler);
    auto* v = o->AddComponent<VirtualCamera>();
    v->fieldOfView = fov;
    return v;
  }
  void SwitchTo(VirtualCamera* on, VirtualCamera* off) {  // the game's way
    off->gameObject()->SetActive(false);
    on->gameObject()->SetActive(true);
  }
  glm::vec3 CamPos() const { return camera->transform()->Position(); }

  Engine engine;
  Camera* camera;
  VirtualCamera* a;
  VirtualCamera* b;
};

TEST_F(BrainTest, SwitchBlendsEasedOverHalfASecond) {
  engine.Frame(0.05);
  EXPECT_EQ(CameraBrain::Of(engine).ActiveVirtualCamera(), a);
  ExpectNear(CamPos(), {0, 10, -10}, 1e-5f);  // the first live camera is a cut
  EXPECT_FALSE(CameraBrain::Of(engine).IsBlending());

  SwitchTo(b, a);
  EXPECT_EQ(CameraBrain::Of(engine).ActiveVirtualCamera(), b);
  const glm::vec3 from(0, 10, -10), to(20, 4, 0);
  const glm::quat rFrom = EulerToQuat({30, 0, 0}), rTo = EulerToQuat({10, 90, 0});
  // Frames of 0.05 s: elapsed / 0.5 s, eased 3t^2 - 2t^3.
  struct Step {
    int frames;
    float eased;
  } steps[] = {{1, 0.028f}, {4, 0.5f}, {3, 0.896f}, {2, 1.0f}};
  for (const Step& s : steps) {
    engine.RunFrames(s.frames, 0.05);
    SCOPED_TRACE(s.eased);
    ExpectNear(CamPos(), glm::mix(from, to, s.eased), 1e-3f);
    EXPECT_NEAR(camera->fieldOfView, 60.0f + (40.0f - 60.0f) * s.eased, 1e-2f);
    EXPECT_NEAR(std::abs(glm::dot(camera->transform()->Rotation(), glm::slerp(rFrom, rTo, s.eased))), 1.0f, 1e-5f);
  }
  EXPECT_FALSE(CameraBrain::Of(engine).IsBlending());
  engine.Frame(0.05);
  ExpectNear(CamPos(), to, 1e-5f);
}

TEST_F(BrainTest, ACutEndsABlendUnderWayAndMakesTheNextSwitchACut) {
  engine.Frame(0.05);
  SwitchTo(b, a);
  engine.RunFrames(2, 0.05);
  ASSERT_TRUE(CameraBrain::Of(engine).IsBlending());
  CameraBrain::Of(engine).Cut();
  engine.Frame(0.05);
  EXPECT_FALSE(CameraBrain::Of(engine).IsBlending());
  ExpectNear(CamPos(), {20, 4, 0}, 1e-5f);

  // A switch made after the cut was asked for, before the next update.
  CameraBrain::Of(engine).Cut();
  SwitchTo(a, b);
  engine.Frame(0.05);
  EXPECT_FALSE(CameraBrain::Of(engine).IsBlending());
  ExpectNear(CamPos(), {0, 10, -10}, 1e-5f);
  // It is spent: the switch after it blends again.
  SwitchTo(b, a);
  engine.Frame(0.05);
  EXPECT_TRUE(CameraBrain::Of(engine).IsBlending());
}

TEST_F(BrainTest, PriorityThenLatestActivationPicksTheLiveCamera) {
  engine.Frame(0.05);
  b->priority = 20;
  b->gameObject()->SetActive(true);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);  // activated last, but of lower priority
  EXPECT_EQ(CameraBrain::Of(engine).ActiveVirtualCamera(), b);
  b->priority = 10;  // equal priority: the one activated last
  EXPECT_EQ(CameraBrain::Of(engine).ActiveVirtualCamera(), a);

  // Deactivating all and re-activating the live one in one frame is no switch.
  b->gameObject()->SetActive(false);
  engine.Frame(0.05);
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  engine.Frame(0.05);
  EXPECT_FALSE(CameraBrain::Of(engine).IsBlending());
  ExpectNear(CamPos(), {0, 10, -10}, 1e-5f);

  // With no virtual camera left the camera stays where it was.
  a->gameObject()->SetActive(false);
  engine.Frame(0.05);
  EXPECT_EQ(CameraBrain::Of(engine).ActiveVirtualCamera(), nullptr);
  ExpectNear(CamPos(), {0, 10, -10}, 1e-5f);

  // A cut blend switches in one frame.
  CameraBrain::Of(engine).defaultBlend.style = BlendStyle::CUT;
  b->gameObject()->SetActive(true);
  engine.Frame(0.05);
  ExpectNear(CamPos(), {20, 4, 0}, 1e-5f);
}

TEST_F(BrainTest, FollowsAndAimsAtTargets) {
  GameObject* ball = CreateObject("ball");
  ball->transform()->SetPosition({3, 1, 50});
  a->follow = ball;
  a->lookAt = ball;
  a->followOffset = {0, 5, -10};
  a->followDamping = glm::vec3(0.0f);
  engine.Frame(0.02);
  ExpectNear(CamPos(), {3, 6, 40}, 1e-4f);
  ExpectNear(camera->transform()->Forward(), glm::normalize(glm::vec3(0, -5, 10)), 1e-4f);

  // The offset turns with the target's heading.
  a->bindingMode = VirtualCamera::BindingMode::TARGET_YAW;
  ball->transform()->SetEulerAngles({0, 90, 0});
  engine.Frame(0.02);
  ExpectNear(CamPos(), {-7, 6, 50}, 1e-4f);

  // Damping: 99 % of a jump is made up in `damping` seconds, at any frame rate.
  for (double dt : {0.02, 0.05}) {
    SCOPED_TRACE(dt);
    a->bindingMode = VirtualCamera::BindingMode::WORLD_SPACE;
    a->followDamping = glm::vec3(1.0f);
    a->Snap();
    ball->transform()->SetPosition({0, 1, 0});
    engine.Frame(dt);
    ExpectNear(CamPos(), {0, 6, -10}, 1e-4f);  // the snap ignores damping
    ball->transform()->SetPosition({10, 1, 0});
    engine.RunFor(1.0, dt);
    EXPECT_NEAR(CamPos().x, 9.9f, 2e-3f);
  }
}

}  // namespace
