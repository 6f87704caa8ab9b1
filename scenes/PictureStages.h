#pragma once
// Pictures of the game's own objects for the interface (the guide's pages,
// the fail dialogs): for each subject a small stage built from the game's
// own templates (a stretch of the follow track, the runner's saw and stone,
// roadside and value balls, a pond, a red wall, spikes, the finish stair),
// filmed by its own camera. The front end draws what that camera sees into
// the picture's rectangle every frame it is shown, so the pictures always
// match the game's looks and need no files.
//
// The stages keep only the looks of the templates (their meshes and
// materials, no colliders or scripts), on the picture layer, far from any
// course, built once per scene when the first picture asks for them.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "screens/FailCause.h"

namespace sph {
class Camera;
class GameObject;
}  // namespace sph

namespace PictureStages {

enum class Subject { STEER, MERGE, STAIR, SAW, STONE, WATER, RED_WALL, VALUE_LOST };
inline constexpr int SUBJECT_COUNT = 8;
// Stage x spacing (scene units) and the first stage's x: far off every course.
inline constexpr float STAGE_SPACING = 400.0f;
inline constexpr float FIRST_STAGE_X = 20000.0f;

// What a stage calls its copy of a template's object `name` ("look:RollStone"),
// so that no search by name ever finds a stage's copy for the real thing.
inline constexpr std::string_view LOOK_PREFIX = "look:";
std::string LookName(const std::string& name);

Subject ForCause(FailCause cause);
// The camera filming `subject` in the current scene (the stages built if need be).
sph::Camera* CameraOf(Subject subject);
// An interface node under `parent` showing `subject`, inside a frame.
sph::GameObject* Picture(const std::string& name, sph::GameObject* parent, glm::vec2 pos, glm::vec2 size,
                         Subject subject);
// A fail dialog page (a yes/no dialog built by UiKit::Dialog) gains a
// picture per cause to the left of its text (FailPicture).
void AddFailPictures(sph::GameObject* dialogPage);

}  // namespace PictureStages
