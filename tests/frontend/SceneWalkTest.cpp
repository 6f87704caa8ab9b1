/*
 * Builds small scenes in a live engine, has SceneWalk turn them into a DrawList and checks what
 * lands in its opaque, translucent, label and particle lists. The fixture holds the engine and one
 * list, and its helpers add renderers and a tagged main camera. Objects must be in place before
 * Collect runs, since the list is what the assertions read afterwards. The last test carries on
 * from the list to WorldSpots, which projects particles into window pixels.
 */
#include "frontend/SceneWalk.h"

#include <gtest/gtest.h>

#include "platform/image/BallPalette.h"
#include "frontend/RoadPattern.h"
#include "frontend/WorldSpots.h"
#include "platform/media/ParticleSystem.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"

namespace sph {
namespace {

// Each test gets a fresh engine and list. Nothing is drawn until a test adds a camera, so
// AddCamera is left to the tests.
class SceneWalkFixture : public ::testing::Test {
 protected:
  MeshRenderer* Add(const char* name, MeshKind kind, glm::vec3 position, Material m = {}, int layer = 0) {
    GameObject* go = engine.CreateObject(name);
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto* r = go->AddComponent<MeshRenderer>(kind);
    // Replaces the whole material list, so each renderer has exactly the one material the test
    // passed, or a default one.
    r->materials = {m};
    return r;
  }
  Camera* AddCamera() {
    GameObject* go = engine.CreateObject("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 5, -10});
    auto* c = go->AddComponent<Camera>();
    // The mask has one bit per layer, so clearing bit 3 hides objects added with layer 3 and keeps
    // the default layer 0 visible.
    c->cullingMask = ~(1u << 3);  // layer 3 hidden
    return c;
  }
  Engine engine;
  DrawList list;
};

// A picture stage is drawn by its own camera only, and that camera is never
// taken for the main one.
TEST_F(SceneWalkFixture, PictureStagesShowOnlyThroughTheirCameras) {
  GameObject* eye = engine.CreateObject("PictureCamera");
  eye->transform()->SetPosition({100, 5, -10});
  auto* picture = eye->AddComponent<Camera>();
  picture->forPicture = true;
  picture->cullingMask = 1u << Layers::PICTURE;
  picture->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  // This has to be checked before the second camera exists; until then the picture camera is the
  // only candidate.
  EXPECT_EQ(Camera::main(), nullptr) << "a picture camera is never the main camera";
  GameObject* main = engine.CreateObject("Main Camera");
  main->transform()->SetPosition({0, 5, -10});
  main->AddComponent<Camera>();  // untagged, default layers
  // The two objects stand 100 units apart in x, so the translation column of the model matrix
  // tells which one was drawn.
  Add("Road", MeshKind::BOX, {0, 0, 5});
  Add("Stone", MeshKind::SPHERE, {100, 0, 5}, {}, Layers::PICTURE);
  SceneWalk::Collect(engine, list);
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(glm::vec3(list.opaque[0].model[3]), glm::vec3(0, 0, 5));
  // The same list is used again. A size of 1 afterwards shows that the road from the first walk
  // was cleared and not added to.
  SceneWalk::CollectView(engine, *picture, 1.0f, list);
  ASSERT_EQ(list.opaque.size(), 1u);
  EXPECT_EQ(glm::vec3(list.opaque[0].model[3]), glm::vec3(100, 0, 5));
  EXPECT_EQ(list.clearColour, picture->backgroundColor);
  // The picture's own shape, not the screen's.
  EXPECT_EQ(list.camera.viewProjection, picture->ProjectionMatrix(1.0f) * picture->ViewMatrix());
}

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
  // This and the next two objects are each left out for a different reason: a masked layer, a
  // disabled renderer and an inactive object.
  Add("Hidden", MeshKind::BOX, {0, 0, 0}, {}, 3);
  Add("Off", MeshKind::BOX, {0, 0, 0})->SetEnabled(false);
  Add("Inactive", MeshKind::BOX, {0, 0, 0})->gameObject()->SetActive(false);
  Material glass;
  glass.color = {1, 1, 1, 0.5f};
  // Alpha 0.5 sends both glasses to the translucent list. The near one is added first, so finding
  // the far PLANE at index 0 proves the list is sorted by distance and not kept in creation order:
  // about 40 units from the camera against 11.
  Add("NearGlass", MeshKind::DISC, {0, 0, 0}, glass);
  Add("FarGlass", MeshKind::PLANE, {0, 0, 30}, glass);
  GameObject* sun = engine.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({90, 0, 0});  // pointing straight down
  sun->AddComponent<Light>()->intensity = 2.0f;

  SceneWalk::Collect(engine, list);
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(list.opaque[0].shape, MeshShape::SPHERE);
  // The material has a value but no colour of its own, so the palette colour for 64 is used.
  EXPECT_EQ(list.opaque[0].colour, BallPalette::ColourFor(64));
  EXPECT_EQ(list.opaque[1].colour, glm::vec4(1, 0, 0, 1));  // an explicit colour wins over the value
  EXPECT_EQ(glm::vec3(list.opaque[1].model[3]), glm::vec3(1, 0, 5));
  ASSERT_EQ(list.translucent.size(), 2u);
  EXPECT_EQ(list.translucent[0].shape, MeshShape::PLANE) << "farthest first";
  EXPECT_EQ(list.camera.viewProjection, camera->ViewProjectionMatrix());
  EXPECT_EQ(list.clearColour, camera->backgroundColor);
  EXPECT_NEAR(list.light.direction.y, -1.0f, 1e-5f);
  // Intensity is folded into the colour, so a light of intensity 2 arrives as twice its colour.
  EXPECT_EQ(list.light.colour, glm::vec3(2.0f) * sun->GetComponent<Light>()->color);
}

TEST_F(SceneWalkFixture, CustomMeshDrawsItsBoundsBox) {
  AddCamera();
  MeshRenderer* r = Add("Custom", MeshKind::CUSTOM, {0, 0, 0});
  // The bounds are a centre and half sizes, not two corners. The unit box is scaled by (4, 2, 1)
  // and moved to (0, 1, 0), which takes its corner (0.5, 0.5, 0.5) to (2, 2, 0.5).
  r->SetLocalBounds({{0, 1, 0}, {2, 1, 0.5f}});
  SceneWalk::Collect(engine, list);
  ASSERT_EQ(list.opaque.size(), 1u);
  const glm::vec4 corner = list.opaque[0].model * glm::vec4(0.5f, 0.5f, 0.5f, 1);
  EXPECT_EQ(glm::vec3(corner), glm::vec3(2, 2, 0.5f));
}

TEST_F(SceneWalkFixture, ShadowsParticlesAndRoadPatterns) {
  AddCamera();  // at (0, 5, -10)
  Material road;
  road.mainTexture = "road_stripes";
  road.color = {0.8f, 0.8f, 0.8f, 1};
  MeshRenderer* floor = Add("Road", MeshKind::BOX, {0, -0.5f, 5}, road);
  // With its centre at y -0.5 and a height of 1 the road's top is at y 0. It covers x from -2 to 2
  // and z from -5 to 15, which puts the ball at x 30 beyond its edge.
  floor->transform()->SetLocalScale({4, 1, 20});
  Add("Resting", MeshKind::SPHERE, {0, 0.5f, 5});
  Add("Jumping", MeshKind::SPHERE, {1, 1.5f, 5});       // 2 radii up: a fainter, wider shadow
  Add("OffTheRoad", MeshKind::SPHERE, {30, 0.5f, 5});  // nothing below: no shadow
  GameObject* fx = engine.CreateObject("Fx");
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->Emit(3);

  SceneWalk::Collect(engine, list);
  EXPECT_EQ(list.opaque[0].pattern, static_cast<int>(RoadPatternKind::STRIPES));
  EXPECT_EQ(list.opaque[0].patternPeriod, RoadPattern::For("road_stripes").period);
  EXPECT_TRUE(list.labels.empty()) << "nothing carries a value";
  ASSERT_EQ(list.translucent.size(), 2u);
  // The only translucent items are the two shadows, read here in the order their balls were added.
  // Both lie at z 5, so their depth along the camera's view is equal.
  const DrawItem& resting = list.translucent[0];
  const DrawItem& jumping = list.translucent[1];
  EXPECT_NEAR(resting.model[3].y, 0.01f, 1e-4f) << "on the road's top";
  EXPECT_NEAR(resting.colour.a, SceneWalk::SHADOW_ALPHA, 1e-5f);
  // The resting ball touches the road and gets the full shadow alpha; with height the shadow loses
  // alpha and its x scale grows.
  EXPECT_LT(jumping.colour.a, resting.colour.a);
  EXPECT_GT(jumping.model[0].x, resting.model[0].x);
  EXPECT_EQ(list.particles.size(), 3u);
}

// Each value ball or cube on a layer the camera draws gives one label: its
// value, on the line from its centre to the camera just past its surface,
// sized by its smaller side.
TEST_F(SceneWalkFixture, LabelsOfValueBallsAndCubes) {
  AddCamera();  // at (0, 5, -10)
  Material value;
  value.numberLabel = 128;
  Add("Ball", MeshKind::SPHERE, {2, 0.5f, 5}, value);
  value.numberLabel = 16;
  MeshRenderer* cube = Add("Cube", MeshKind::BOX, {-3, 1, 8}, value);
  // The smaller side matches the ball's diameter of 1, so both labels are expected at the same
  // size.
  cube->transform()->SetLocalScale({2, 2, 1});  // the smaller side is 1
  value.numberLabel = 4;
  Add("Hidden", MeshKind::SPHERE, {0, 0.5f, 5}, value, 3);  // a layer the camera leaves out
  Add("Plain", MeshKind::SPHERE, {0, 0.5f, 9});

  SceneWalk::Collect(engine, list);
  // The masked layer drops one value ball and the plain ball has no value, which leaves two of the
  // four objects.
  ASSERT_EQ(list.labels.size(), 2u);
  const glm::vec3 eye(0, 5, -10);
  // A ball's number is just in front of it as the camera sees it; a block's
  // stands on its top face, halfway from the middle to the edge nearer the
  // camera (a stair step in front would hide its face).
  const float size = 1.0f * SceneWalk::LABEL_HEIGHT;
  const glm::vec3 ballCentre(2, 0.5f, 5), toEyeBall = glm::normalize(eye - ballCentre);
  const glm::vec3 flat = glm::normalize(glm::vec3(0 - -3, 0, -10 - 8));  // the cube to the eye, level
  // Distance from the cube's centre to its side along the level view direction, from half sizes
  // (1, 1, 0.5). The direction is about (0.164, 0, -0.986), so this is 0.164 * 1 + 0.986 * 0.5 =
  // 0.66, and the label moves half of that, 0.33, towards the camera.
  const float toEdge = glm::dot(glm::abs(flat), glm::vec3(1, 1, 0.5f));
  struct Want {
    int value;
    glm::vec3 position;
  };
  // The ball's label sits 0.52 from its centre: the radius 0.5 with a 2% margin, plus 0.01. The
  // cube's top is at y 2, and half the label's size is added so that its lower edge clears the
  // face by 0.01.
  const Want wants[] = {{128, ballCentre + toEyeBall * (0.5f * 1.02f + 0.01f)},
                        {16, glm::vec3(-3, 2 + size / 2 + 0.01f, 8) + flat * (toEdge * 0.5f)}};
  for (size_t i = 0; i < 2; ++i) {
    const DrawLabel& label = list.labels[i];
    const Want& want = wants[i];
    SCOPED_TRACE(want.value);
    EXPECT_EQ(label.value, want.value);
    EXPECT_NEAR(glm::distance(label.position, want.position), 0.0f, 1e-4f);
    EXPECT_NEAR(label.size, size, 1e-5f);
    EXPECT_EQ(label.colour, glm::vec4(1.0f));
  }
}

TEST_F(SceneWalkFixture, ParticlesProjectWithDepthAndSkipWhatIsBehind) {
  Camera* camera = AddCamera();
  // Move and turn the camera before Collect, which copies its matrix into the list. Looking level
  // along z puts the origin at the window's centre, (360, 640).
  camera->transform()->SetPosition({0, 0, -10});
  camera->transform()->LookAt({0, 0, 0});
  SceneWalk::Collect(engine, list);
  // The particles are written by hand after Collect has supplied the camera. They lie 10 and 15
  // units ahead of it and 10 behind, all of size 1, so a difference in drawn size comes from
  // perspective alone.
  list.particles = {{{0, 0, 0}, 1.0f, {1, 0, 0, 1}}, {{0, 0, 5}, 1.0f, {0, 1, 0, 1}}, {{0, 0, -20}, 1.0f, {1, 1, 1, 1}}};
  UiDrawList out;
  WorldSpots::Project(list, {720, 1280}, out);
  ASSERT_EQ(out.items.size(), 2u) << "the one behind the camera is left out";
  const UiItem& nearSpot = out.items[0];
  EXPECT_EQ(nearSpot.shape, UiShape::CIRCLE);
  EXPECT_TRUE(nearSpot.depthTested);
  EXPECT_LT(nearSpot.depth, out.items[1].depth) << "nearer is smaller depth";
  EXPECT_GT(nearSpot.Size().x, out.items[1].Size().x);
  // Corners 0 and 2 are opposite each other, so their mean is the centre of the spot.
  const glm::vec2 centre = (nearSpot.corners[0] + nearSpot.corners[2]) * 0.5f;
  EXPECT_NEAR(centre.x, 360.0f, 0.5f);
  EXPECT_NEAR(centre.y, 640.0f, 0.5f);
}

}  // namespace
}  // namespace sph
