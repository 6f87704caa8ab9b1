/*
 * Creates the objects, sounds and effects that scenes have in common. Obj is the base the other
 * helpers build on: Source and Effect each make a named child and return a Ref to its component.
 * Sound sources refer to clips by name, so the names used in BuildServices must match those in
 * RegisterClips.
 */
#include "scenes/SceneServices.h"

#include <cmath>

#include "ads/AdMob.h"
#include "ads/AdmobManager.h"
#include "ads/FollowGameAd.h"
#include "ads/GameAd.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GameFirebase.h"
#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioSource.h"
#include "platform/media/ParticleSystem.h"
#include "runner/ParticleManager.h"
#include "runner/SoundManager.h"

namespace SceneServices {

using sph::GameObject;

// Without a parent the object becomes a scene root, and pos, which is local to the parent, is then
// its world position.
GameObject* Obj(const std::string& name, GameObject* parent, glm::vec3 pos) {
  GameObject* o = sph::CreateObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(pos);
  return o;
}

// Each renderer gets a material of its own, so recolouring or relabelling one object leaves the
// others alone.
sph::MeshRenderer* Mesh(GameObject* o, sph::MeshKind kind, glm::vec4 colour, std::optional<int> label) {
  auto* r = o->AddComponent<sph::MeshRenderer>(kind);
  sph::Material m;
  m.color = colour;
  m.numberLabel = label;
  r->materials.push_back(m);
  return r;
}

void RegisterClips() {
  using K = sph::AudioClipKind;
  // Leaving out f2 makes the end frequency equal to f, which keeps the pitch flat. A sweep may
  // also fall, as "fail" does from 440 to 150.
  auto clip = [](const std::string& name, K kind, float len, float f, float f2 = 0) {
    sph::AudioClip c;
    c.name = name;
    c.kind = kind;
    c.length = len;
    c.frequency = f;
    c.endFrequency = f2 > 0 ? f2 : f;
    sph::AudioLibrary::Register(c);
  };
  clip("end", K::CHORD, 3.0f, 523.0f);
  clip("water", K::NOISE, 0.8f, 900.0f);
  clip("hit", K::TONE, 0.08f, 330.0f);
  clip("obstacle", K::NOISE, 0.25f, 400.0f);
  clip("upgrade", K::SWEEP, 0.25f, 440.0f, 880.0f);
  clip("fail", K::SWEEP, 0.6f, 440.0f, 150.0f);
  clip("tap", K::TONE, 0.05f, 1000.0f);
  // Seven equal steps make an octave: step 0 is 262, step 7 is 524 and step 10 about 705.
  for (int k = 0; k < 11; ++k)
    clip("step" + std::to_string(k), K::TONE, 0.2f, 262.0f * std::pow(2.0f, static_cast<float>(k) / 7.0f));
}

// The child is named after its clip, so "hit" gives "hitAudio".
sph::Ref<sph::AudioSource> Source(GameObject* owner, const std::string& clip) {
  GameObject* o = Obj(clip + "Audio", owner);
  auto* s = o->AddComponent<sph::AudioSource>();
  s->SetClip(clip);
  return sph::Ref<sph::AudioSource>(s);
}

sph::Ref<sph::ParticleSystem> Effect(GameObject* parent, const std::string& name, glm::vec4 colour, int count) {
  GameObject* o = Obj(name, parent);
  auto* ps = o->AddComponent<sph::ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = {0.6f, 1.2f};
  ps->main.startSpeed = {4.0f, 10.0f};
  ps->main.startColor = colour;
  ps->main.gravityModifier = 0.5f;
  // No steady rate, only one burst of count particles at time 0. With automatic seeding off, the
  // random spread can repeat from play to play.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts.push_back({0.0f, count});
  ps->useAutoRandomSeed = false;
  return sph::Ref<sph::ParticleSystem>(ps);
}

void BuildServices() {
  GameObject* services = Obj("GameServices");
  services->AddComponent<EventManager>();
  services->AddComponent<FirebaseManager>();
  services->AddComponent<GameFirebase>();
  sph::DontDestroyOnLoad(services);

  // Both ad clients and the runner's ad policy outlive scene loads (each keeps
  // itself); the policy starts the policy client's SDK, so the client comes
  // first. The mode adapter belongs to the scene.
  GameObject* ads = Obj("AdServices");
  ads->AddComponent<AdmobManager>();
  ads->AddComponent<AdMob>();
  ads->AddComponent<GameAd>();
  Obj("FollowGameAd")->AddComponent<FollowGameAd>();

  GameObject* sound = Obj("SoundManager");
  auto* sm = sound->AddComponent<SoundManager>();
  sm->endAudio = Source(sound, "end");
  sm->waterAudio = Source(sound, "water");
  sm->hitAudio = Source(sound, "hit");
  sm->obstacleAudio = Source(sound, "obstacle");
  sm->upgradeAudio = Source(sound, "upgrade");
  sm->failAudio = Source(sound, "fail");
  sm->tapAudio = Source(sound, "tap");
  // Index k in musicAudio holds the clip "step" + k, so the list must be filled in ascending
  // order.
  for (int k = 0; k < 11; ++k) sm->musicAudio.push_back(Source(sound, "step" + std::to_string(k)));
}

void BuildEffects(GameObject* owner, ParticleManager& pm) {
  pm.gameEnd = Effect(owner, "GameEndFx", {1.0f, 0.85f, 0.2f, 1.0f}, 80);
  pm.gameWater = Effect(owner, "WaterFx", {0.4f, 0.7f, 1.0f, 1.0f}, 40);
  pm.goldStar = Effect(owner, "GoldStarFx", {1.0f, 0.9f, 0.3f, 1.0f}, 20);
  // Unlike the three effects above, which are live objects under owner, this is a template, so
  // separate copies can play at once in different places.
  pm.ballUpgrade = sph::Prefab("BallUpgradeFx", "Untagged", 0, [](GameObject& r) {
    auto* ps = r.AddComponent<sph::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.4f;
    ps->main.startLifetime = {0.3f, 0.5f};
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts.push_back({0.0f, 16});
    ps->useAutoRandomSeed = false;
  });
}

}  // namespace SceneServices
