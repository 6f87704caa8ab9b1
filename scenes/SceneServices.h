#pragma once
// What every scene builds the same way: the synthesised sound clips, the
// services that outlive scene loads (the event bus, analytics, the sound
// player), the shared effects of the particle manager, and small helpers for
// scene objects. The surviving services drop a later scene's duplicates
// themselves, so each scene may build them.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/scene3d/MeshRenderer.h"

namespace sph {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace sph
class ParticleManager;

namespace SceneServices {

sph::GameObject* Obj(const std::string& name, sph::GameObject* parent = nullptr, glm::vec3 pos = glm::vec3(0));
sph::MeshRenderer* Mesh(sph::GameObject* o, sph::MeshKind kind, glm::vec4 colour, std::optional<int> label = {});
sph::Ref<sph::AudioSource> Source(sph::GameObject* owner, const std::string& clip);
sph::Ref<sph::ParticleSystem> Effect(sph::GameObject* parent, const std::string& name, glm::vec4 colour, int count);

// The game's sounds ("end", "water", "hit", "obstacle", "upgrade", "fail",
// "tap", "step0" … "step10"), registered once per process.
void RegisterClips();
// The event bus, analytics, both ad clients with the runner's ad policy, the
// scene's ad adapter and the sound player.
void BuildServices();
// The finish burst, the splash, the gold sparkle and the upgrade flash.
void BuildEffects(sph::GameObject* owner, ParticleManager& particles);

}  // namespace SceneServices
