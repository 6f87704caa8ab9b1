#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "runner/LineSaw.h"

// The blade (child 1) slides to −3.5 and back, 2 s each way, spinning a turn
// a second about its own x, without end.
TEST(LineSawMotion, BladeSlidesBackAndForthAndSpins) {
  sph::Log::SetEcho(false);
  sph::Engine engine;
  auto* saw = sph::CreateObject("saw");
  sph::CreateObject("base", saw->transform());
  sph::Transform* blade = sph::CreateObject("blade", saw->transform())->transform();
  saw->AddComponent<LineSaw>();
  engine.Frame(1.0 / 60.0);
  struct Sample {
    double at;  // seconds after start
    float z;
  };
  double now = 0.0;
  for (const Sample p : {Sample{1.0, -1.75f}, Sample{2.0, -3.5f}, Sample{3.0, -1.75f}, Sample{4.0, 0.0f},
                         Sample{10.0, -3.5f}}) {
    engine.RunFor(p.at - now, 1.0 / 60.0);
    now = p.at;
    EXPECT_NEAR(blade->LocalPosition().z, p.z, 0.08f) << "at " << p.at << " s";
  }
  // A quarter of a second turns the blade by about 90 degrees about x.
  const glm::vec3 before = blade->Forward();
  engine.RunFor(0.25, 1.0 / 60.0);
  EXPECT_NEAR(glm::dot(before, blade->Forward()), 0.0f, 0.1f);
}
