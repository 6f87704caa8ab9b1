#include <gtest/gtest.h>

#include "PlayerChildFixture.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/MeshRenderer.h"
#include "runner/PlaneScript.h"
#include "runner/SoundManager.h"

using ball_test::BallScene;

// What falls into the water is heard only when it is the player's ball or a
// roadside ball a camera sees.
TEST(PlaneScriptWater, SplashIsHeardUnlessAnUnseenRoadsideBallFalls) {
  struct Case {
    const char* label;
    int layer;
    float z;  // in front of the camera (+) or behind it (−)
    bool heard;
  };
  const Case cases[] = {
      {"roadside ball on screen", sph::Layers::ENEMY, 10.0f, true},
      {"roadside ball off screen", sph::Layers::ENEMY, -10.0f, false},
      {"player's ball off screen", sph::Layers::PLAYER_BALL, -10.0f, true},
      {"piece of a ball", sph::Layers::PLAYER_BALL_NO_SCRIPT, 10.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BallScene s;
    sph::AudioLibrary::Register({"water", 0.5f});
    auto* sounds = sph::CreateObject("SoundManager")->AddComponent<SoundManager>();
    sounds->waterAudio = BallScene::Audio(*sounds->gameObject(), "water");
    sph::CreateObject("Main Camera")->AddComponent<sph::Camera>();

    sph::GameObject& ball = s.Roadside("8", {0.0f, 0.0f, c.z}, c.layer);
    ball.AddComponent<sph::MeshRenderer>(sph::MeshKind::SPHERE);
    auto* water = sph::CreateObject("water");
    auto* plane = water->AddComponent<PlaneScript>();
    s.engine.RunFrames(2);  // the camera test tells the ball whether it is seen

    plane->OnTriggerEnter(ball);
    EXPECT_EQ(sph::AudioRecord::Starts("water"), c.heard ? 1u : 0u);
  }
}
