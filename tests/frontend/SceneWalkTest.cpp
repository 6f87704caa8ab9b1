#include "frontend/SceneWalk.h"

#include <gtest/gtest.h>

#include "frontend/BallPalette.h"
#include "platform/Engine.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"

namespace sph {
namespace {

class SceneWalkFixture : public ::testing::Test {
 protected:
  MeshRenderer* Add(const char* name, MeshKind kind, glm::vec3 position, Material m = {}, int layer = 0) {
    GameObject* go = engine.CreateObject(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto* r = go->AddComponent<MeshRenderer>(kind);
    r->materials = {m};
    return r;
  }
  Camera* AddCamera() {
    GameObject* go = engine.CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 5, -10});
    auto* c = go->AddComponent<Camera>();
    c->cullingMask = ~(1u << 3);  // layer 3 hidden
    return c;
  }
  Engine engine;
  DrawList list;
};

TEST_F(SceneWalkFixture, NoCameraDrawsNothing) {
  Add("Ball", MeshKind::SPHERE, {0, 0, 0});
  SceneWalk::Collect(engine, list);
  EXPECT_TRUE(list.opaque.empty() && list.translucent.empty());
}

TEST_F(SceneWalkFixture, DrawsVisibleRenderersWithTheirLooks) {
  Camera* camera = AddCamera();
  Material labelled;
  labelled.numberLabel = 64;
  Material red;
  red.color = {1, 0, 0, 1};
  red.numberLabel = 8;
  Add("Ball64", MeshKind::SPHERE, {0, 0, 5}, labelled);
  Add("RedCube", MeshKind::BOX, {1, 0, 5}, red);
  Add("Hidden", MeshKind::BOX, {0, 0, 0}, {}, 3);
  Add("Off", MeshKind::BOX, {0, 0, 0})->SetEnabled(false);
  Add("Inactive", MeshKind::BOX, {0, 0, 0})->gameObject()->SetActive(false);
  Material glass;
  glass.color = {1, 1, 1, 0.5f};
  Add("NearGlass", MeshKind::DISC, {0, 0, 0}, glass);
  Add("FarGlass", MeshKind::PLANE, {0, 0, 30}, glass);
  GameObject* sun = engine.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({90, 0, 0});  // pointing straight down
  sun->AddComponent<Light>()->intensity = 2.0f;

  SceneWalk::Collect(engine, list);
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(list.opaque[0].shape, MeshShape::SPHERE);
  EXPECT_EQ(list.opaque[0].colour, BallPalette::ColourFor(64));
  EXPECT_EQ(list.opaque[1].colour, glm::vec4(1, 0, 0, 1));  // an explicit colour wins over the value
  EXPECT_EQ(glm::vec3(list.opaque[1].model[3]), glm::vec3(1, 0, 5));
  ASSERT_EQ(list.translucent.size(), 2u);
  EXPECT_EQ(list.translucent[0].shape, MeshShape::PLANE) << "farthest first";
  EXPECT_EQ(list.camera.viewProjection, camera->ViewProjectionMatrix());
  EXPECT_EQ(list.clearColour, camera->backgroundColor);
  EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
  EXPECT_EQ(list.light.colour, glm::vec3(2.0f) * sun->GetComponent<Light>()->color);
}

TEST_F(SceneWalkFixture, CustomMeshDrawsItsBoundsBox) {
  AddCamera();
  MeshRenderer* r = Add("Custom", MeshKind::CUSTOM, {0, 0, 0});
  r->SetLocalBounds({{0, 1, 0}, {2, 1, 0.5f}});
  SceneWalk::Collect(engine, list);
  ASSERT_EQ(list.opaque.size(), 1u);
  const glm::vec4 corner = list.opaque[0].model * glm::vec4(0.5f, 0.5f, 0.5f, 1);
  EXPECT_EQ(glm::vec3(corner), glm::vec3(2, 2, 0.5f));
}

}  // namespace
}  // namespace sph
