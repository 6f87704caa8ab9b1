#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "runner/SmoothFollowNormal.h"

namespace {

// Settles behind a target heading down the road: `distance` back, `height`
// above it, at the target's own x, looking at it — from wherever it starts.
TEST(SmoothFollowNormal, SettlesBehindAndAboveItsTarget) {
  for (const glm::vec3 start : {glm::vec3(0.0f), glm::vec3(-30.0f, 50.0f, 90.0f)}) {
    sph::Engine engine;
    auto* target = sph::CreateObject("ball");
    target->transform()->SetPosition({2.0f, 1.0f, 40.0f});
    auto* cam = sph::CreateObject("camera")->AddComponent<SmoothFollowNormal>();
    cam->transform()->SetPosition(start);
    cam->target = target;
    engine.RunFor(10.0, 1.0 / 60.0);

    const glm::vec3 p = cam->transform()->Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f + cam->height, 1e-3f);
    EXPECT_NEAR(p.z, 40.0f - cam->distance, 1e-2f);
    const glm::vec3 toTarget = glm::normalize(target->transform()->Position() - p);
    EXPECT_NEAR(glm::dot(cam->transform()->Forward(), toTarget), 1.0f, 1e-4f);
  }
}

TEST(SmoothFollowNormal, WithoutATargetStaysPut) {
  sph::Engine engine;
  auto* cam = sph::CreateObject("camera")->AddComponent<SmoothFollowNormal>();
  cam->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  engine.RunFrames(5);
  EXPECT_EQ(cam->transform()->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
