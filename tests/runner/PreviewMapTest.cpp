/*
 * Checks the timing of a preview flight: ToPlay carries the rig to the ball, camera 0 comes on at
 * arrival, and about three seconds later the rig is back in its starting pose. The fixture builds
 * cameras, manager and ball in a bare engine; the test then steps fixed frames and samples just
 * before and just after each deadline.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/scene3d/VirtualCamera.h"
#include "runner/GameManager.h"
#include "runner/Player.h"
#include "runner/PreviewMap.h"

namespace {

struct PreviewFixture : ::testing::Test {
  PreviewFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
    auto* gmObj = sph::CreateObject("GameManager");
    // Kept inactive until the camera slots are filled, so that activation finds all three in
    // place.
    gmObj->SetActive(false);
    gm = gmObj->AddComponent<GameManager>();
    for (size_t i = 0; i < 3; ++i) {
      auto* cam = sph::CreateObject("vCam" + std::to_string(i));
      cam->SetActive(i == 2);
      gm->vCam[i] = cam->AddComponent<sph::VirtualCamera>();
    }
    gmObj->SetActive(true);
    // A stand-in for the ball: the flight only reads its local position.
    ball = sph::CreateObject("ball");
    Player::instance = ball->AddComponent<Player>();
  }
  // The static instance outlives a test. This body runs before the engine member is destroyed, so
  // the reference is dropped first.
  ~PreviewFixture() override { Player::instance.Reset(); }

  bool MainCameraOn() const { return gm->vCam[0]->gameObject()->activeSelf(); }

  sph::Engine engine;
  GameManager* gm = nullptr;
  sph::GameObject* ball = nullptr;
  PreviewMap* rig = nullptr;
};

TEST_F(PreviewFixture, TheFlightTakesOneAndAHalfSecondsWhateverTheDistance) {
  // The two flights are about 12 and 572 units long.
  for (float far : {2.0f, 400.0f}) {
    SCOPED_TRACE(far);
    const glm::vec3 origin(0.0f, far, -far);
    rig = sph::CreateObject("rig")->AddComponent<PreviewMap>();
    rig->transform()->SetLocalPosition(origin);
    rig->transform()->SetLocalEulerAngles({40.0f, 0.0f, 0.0f});
    engine.Frame(1.0 / 60.0);  // start: the rig notes its own pose
    ball->transform()->SetLocalPosition({3.0f, 1.0f, 10.0f});
    gm->ChangeCameraToPreview();

    rig->ToPlay();
    engine.RunFor(1.4, 1.0 / 60.0);
    EXPECT_FALSE(MainCameraOn());
    EXPECT_NE(rig->transform()->LocalPosition(), glm::vec3(3.0f, 1.0f, 10.0f));
    engine.RunFor(0.15, 1.0 / 60.0);
    EXPECT_TRUE(MainCameraOn());
    const glm::vec3 end = rig->transform()->LocalPosition();
    EXPECT_NEAR(end.x, 3.0f, 1e-4f);
    EXPECT_NEAR(end.y, 1.0f, 1e-4f);
    EXPECT_NEAR(end.z, 10.0f, 1e-4f);

    // At 1.4 + 0.15 + 2.9 = 4.45 s after ToPlay the rig still waits at the ball; 0.2 s later it
    // has returned.
    engine.RunFor(2.9, 1.0 / 60.0);
    EXPECT_NEAR(rig->transform()->LocalPosition().z, 10.0f, 1e-4f);
    engine.RunFor(0.2, 1.0 / 60.0);
    EXPECT_NEAR(rig->transform()->LocalPosition().y, far, 1e-3f);  // back where it stood at start
    EXPECT_NEAR(rig->transform()->LocalEulerAngles().x, 40.0f, 1e-3f);
  }
}

}  // namespace
