// Every value ball of every scene is read by the one palette: its material
// is left white, so the front end gives it its value's colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/scene3d/MeshRenderer.h"
#include "scenes/SceneRegistry.h"
#include "tests/scenes/OpenScene.h"

namespace {

TEST(BallColour, EveryValueBallOfEverySceneTakesThePalette) {
  for (std::string_view scene : SceneRegistry::NAMES) {
    SCOPED_TRACE(std::string(scene));
    sph::Engine engine;
    test_support::OpenSceneAtLevel2(engine, scene);
    int balls = 0;
    for (sph::MeshRenderer* r : engine.FindObjectsOfType<sph::MeshRenderer>()) {
      if (r->mesh != sph::MeshKind::SPHERE || r->materials.empty() || !r->materials.front().numberLabel) continue;
      ++balls;
      EXPECT_EQ(glm::vec3(r->materials.front().color), glm::vec3(1.0f))
          << r->gameObject()->Path() << " (" << *r->materials.front().numberLabel << ") has a colour of its own";
    }
    EXPECT_GT(balls, 0);
  }
}

}  // namespace
