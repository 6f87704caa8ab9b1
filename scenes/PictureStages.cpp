/*
 * Builds small look-only stages from the game's own templates and films each with its own camera,
 * so the interface can show them as live pictures. Picture asks CameraOf for a subject's camera;
 * the first request in a scene builds the stages together, and later ones read the stored
 * references. BuildStage fills a stage through Place, which copies meshes and materials out of a
 * sleeping template, and BuildAll then aims the camera. The camera list is indexed by the Subject
 * value, so the enum's order and SUBJECT_COUNT must agree.
 */
#include "scenes/PictureStages.h"

#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SceneImage.h"
#include "screens/FailPicture.h"
#include "screens/YesNoDialog.h"
#include "scenes/FollowLevelFile.h"
#include "scenes/FollowMaps.h"
#include "scenes/RunnerPrefabs.h"
#include "scenes/SceneServices.h"
#include "scenes/TrackKit.h"
#include "scenes/UiKit.h"

using sph::GameObject;

namespace PictureStages {
namespace {

constexpr glm::vec4 SKY{0.62f, 0.8f, 0.97f, 1.0f};
constexpr float FIELD_OF_VIEW = 40.0f;  // degrees
constexpr float FAR_PLANE = 80.0f;      // scene units: the stage's track ends about there

std::array<sph::Ref<sph::Camera>, SUBJECT_COUNT>& Cameras() {
  static std::array<sph::Ref<sph::Camera>, SUBJECT_COUNT> cameras;
  return cameras;
}

}  // namespace

std::string LookName(const std::string& name) { return std::string(LOOK_PREFIX) + name; }

namespace {

// The looks of `from` and everything active below it on `to`: meshes and
// materials, on the picture layer.
void CopyLooks(const GameObject& from, GameObject& to) {
  to.SetLayer(sph::Layers::PICTURE);
  if (const auto* r = from.GetComponent<sph::MeshRenderer>()) {
    auto* copy = to.AddComponent<sph::MeshRenderer>(r->mesh, r->customMesh);
    copy->materials = r->materials;
    if (r->mesh == sph::MeshKind::CUSTOM) copy->SetLocalBounds(r->localBounds());
  }
  for (sph::Transform* c : from.transform()->Children()) {
    const GameObject* src = c->gameObject();
    // Asks for the part's own switch, not its state in the whole tree: the template hangs under a
    // sleeping holder, so by that measure every part would count as off and be skipped.
    if (!src->activeSelf()) continue;
    GameObject* dst = SceneServices::Obj(LookName(src->name()), &to, c->LocalPosition());
    dst->transform()->SetLocalRotation(c->LocalRotation());
    dst->transform()->SetLocalScale(c->LocalScale());
    CopyLooks(*src, *dst);
  }
}

// A look-only copy of `prefab` on `stage` at `at`: the template is made
// under a sleeping holder, so none of its scripts or colliders ever wake.
GameObject* Place(const sph::Prefab& prefab, GameObject& stage, glm::vec3 at, glm::vec3 angles = glm::vec3(0.0f),
                  float scale = 0.0f) {
  GameObject* holder = SceneServices::Obj("PictureSource");
  holder->SetActive(false);
  GameObject* source = sph::Instantiate(prefab, holder->transform());
  GameObject* copy = SceneServices::Obj(LookName(source->name()), &stage, at);
  // The given angles turn the template on top of its own rotation. For the saw, -90 about x
  // cancels the +90 of its inner frame, as scale 41.4 cancels the frame's 1/41.4, so the blade
  // stands upright in scene units.
  copy->transform()->SetLocalRotation(glm::quat(glm::radians(angles)) * source->transform()->LocalRotation());
  copy->transform()->SetLocalScale(scale > 0.0f ? glm::vec3(scale) : source->transform()->LocalScale());
  CopyLooks(*source, *copy);
  // The source hangs under the holder and goes with it, so this must wait until CopyLooks has read
  // it.
  sph::DestroyImmediate(holder);
  return copy;
}

// A ball of `value` resting on the track at (x, z).
void Ball(GameObject& stage, int value, float x, float z) {
  // Turns a value into the ball's index: 2 gives 0, 16 gives 3. Rounding keeps a logarithm that
  // lands just under a whole number from picking the next smaller ball. The value must be a power
  // of two, at least 2.
  const int k = static_cast<int>(std::lround(std::log2(value))) - 1;
  Place(TrackKit::RoadsideBall(value, sph::Layers::DEFAULT, false), stage, {x, TrackKit::BallDiameter(k) / 2, z});
}

// A straight stretch of the follow track from z -15 to 70, as far as a
// stage's camera sees; the finish line lies at `finish` (by default beyond
// the camera's reach).
FollowLevelData Track(float finish = 100.0f) {
  FollowLevelData level;
  level.path = {{0.0f, -15.0f}, {0.0f, 30.0f}, {0.0f, 70.0f}};
  level.finish = finish;
  return level;
}

struct Shot {
  glm::vec3 eye, target;
};

// Positions and the returned shot are relative to the stage. Water, obstacles and the finish must
// be in the level before FollowMaps::Build is called, because the template is made from the level
// passed to it.
Shot BuildStage(Subject s, GameObject& stage) {
  FollowLevelData level = Track();
  switch (s) {
    case Subject::STEER:
      Place(FollowMaps::Build(level), stage, {});
      Ball(stage, 2, -3.5f, 4.0f);
      return {{0.0f, 6.0f, -7.0f}, {0.0f, 0.5f, 7.0f}};
    case Subject::MERGE:
      Place(FollowMaps::Build(level), stage, {});
      Ball(stage, 2, 0.0f, 2.0f);
      Ball(stage, 2, 0.0f, 7.0f);
      Ball(stage, 4, 1.5f, 13.0f);
      return {{4.0f, 5.5f, -5.0f}, {0.0f, 0.5f, 8.0f}};
    case Subject::STAIR:
      // Pulls the finish in from 100 to 10, so the stair comes within the camera's reach. The 3.5
      // block lengths below lead to the middle of the fourth block.
      level = Track(10.0f);
      Place(FollowMaps::Build(level), stage, {});
      // Ball 16 at rest on its own block, the fourth past the line.
      Ball(stage, 16, 0.0f, level.finish + TrackKit::STAIR_GAP + 3.5f * TrackKit::STAIR_BLOCK_LENGTH);
      return {{5.0f, 9.0f, 6.0f}, {0.0f, 0.0f, 28.0f}};
    case Subject::SAW:
      Place(FollowMaps::Build(level), stage, {});
      // As the runner's builder places its saws.
      Place(RunnerPrefabs::Get().thorn, stage, {0.0f, 0.0f, 11.0f}, {-90.0f, 0.0f, 0.0f}, 41.4f);
      Ball(stage, 4, -3.0f, 13.0f);
      return {{2.5f, 3.0f, 4.0f}, {0.0f, 0.8f, 11.0f}};
    case Subject::STONE:
      Place(FollowMaps::Build(level), stage, {});
      // The stone's sphere has diameter 1, so scale 4 gives radius 2, and a centre at y 2 sets it
      // on the track.
      Place(RunnerPrefabs::Get().rollBall, stage, {0.0f, 2.0f, 12.0f}, glm::vec3(0.0f), 4.0f);
      Ball(stage, 8, 1.0f, 4.0f);
      return {{4.0f, 5.0f, -4.0f}, {0.0f, 1.5f, 10.0f}};
    case Subject::WATER:
      level.water.push_back({7.0f, 19.0f});
      Place(FollowMaps::Build(level), stage, {});
      Ball(stage, 2, 1.5f, 4.0f);
      return {{0.0f, 6.0f, -3.0f}, {0.0f, 0.0f, 11.0f}};
    case Subject::RED_WALL:
      level.obstacles.push_back({12.0f, 0.0f, 10.0f, true});
      Place(FollowMaps::Build(level), stage, {});
      Ball(stage, 8, -1.0f, 4.0f);
      return {{4.0f, 5.0f, -5.0f}, {0.0f, 1.0f, 10.0f}};
    case Subject::VALUE_LOST:
      level.obstacles.push_back({9.0f, 0.0f, 10.0f, false});
      Place(FollowMaps::Build(level), stage, {});
      Ball(stage, 2, 0.0f, 5.5f);
      return {{3.0f, 4.0f, -3.0f}, {0.0f, 0.5f, 8.0f}};
  }
  return {{0.0f, 6.0f, -7.0f}, {0.0f, 0.5f, 7.0f}};
}

void BuildAll() {
  for (int i = 0; i < SUBJECT_COUNT; ++i) {
    const auto s = static_cast<Subject>(i);
    // Stage 0 stands at x 20000 and stage 7 at 22800. The 400 units between neighbours are well
    // past the far plane of 80, so a camera does not film the next stage.
    GameObject* stage = SceneServices::Obj("PictureStage" + std::to_string(i), nullptr,
                                           {FIRST_STAGE_X + STAGE_SPACING * static_cast<float>(i), 0.0f, 0.0f});
    stage->SetLayer(sph::Layers::PICTURE);
    const Shot shot = BuildStage(s, *stage);
    GameObject* eye = SceneServices::Obj("PictureCamera", stage, shot.eye);
    eye->SetLayer(sph::Layers::PICTURE);
    // LookAt takes a world point while the shot's target is relative to the stage; without the
    // stage's position the camera would turn back towards the world's origin.
    eye->transform()->LookAt(stage->transform()->Position() + shot.target);
    auto* camera = eye->AddComponent<sph::Camera>();
    camera->forPicture = true;
    camera->cullingMask = 1u << sph::Layers::PICTURE;
    camera->fieldOfView = FIELD_OF_VIEW;
    camera->farClipPlane = FAR_PLANE;
    camera->backgroundColor = SKY;
    Cameras()[static_cast<size_t>(i)] = sph::Ref<sph::Camera>(camera);
  }
}

}  // namespace

Subject ForCause(FailCause cause) {
  switch (cause) {
    case FailCause::SAW: return Subject::SAW;
    case FailCause::STONE: return Subject::STONE;
    case FailCause::WATER: return Subject::WATER;
    case FailCause::RED_WALL: return Subject::RED_WALL;
    case FailCause::VALUE_LOST: return Subject::VALUE_LOST;
  }
  return Subject::VALUE_LOST;
}

// Slot 0 answers for the whole list, because BuildAll fills every slot in one go.
sph::Camera* CameraOf(Subject subject) {
  // The cameras go with the scene that had them; a new scene builds its own.
  if (!Cameras()[0]) BuildAll();
  return Cameras()[static_cast<size_t>(subject)].Get();
}

GameObject* Picture(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size, Subject subject) {
  GameObject* frame = UiKit::Node(name, parent, pos, size);
  UiKit::Picture(frame, "picture_frame")->raycastTarget = false;
  // The view is 12 units smaller than the frame both ways, so a 190 by 190 picture shows 178 by
  // 178 and the frame's edge stays visible.
  GameObject* view = UiKit::Node("view", frame, {0.0f, 0.0f}, size - glm::vec2(12.0f));
  view->AddComponent<sph::SceneImage>()->camera = sph::Ref<sph::Camera>(CameraOf(subject));
  return frame;
}

void AddFailPictures(GameObject* dialogPage) {
  auto* dialog = dialogPage->GetComponent<YesNoDialog>();
  auto* picture = dialogPage->AddComponent<FailPicture>();
  for (size_t i = 0; i < FAIL_CAUSE_COUNT; ++i) {
    const auto cause = static_cast<FailCause>(i);
    GameObject* p = Picture("cause_" + std::string(FailCauseName(cause)), dialogPage, {-165.0f, 25.0f},
                            {190.0f, 190.0f}, ForCause(cause));
    // The pictures share one place on the page, so each starts hidden; otherwise they would cover
    // one another.
    p->SetActive(false);
    picture->pictures[i] = p;
  }
  if (dialog) picture->content = dialog->content;
  picture->textBesidePosition = {100.0f, 25.0f};
  picture->textBesideSize = {330.0f, 150.0f};
}

}  // namespace PictureStages
