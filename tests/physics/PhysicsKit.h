#pragma once
// Small scene builders and an event recorder shared by the physics tests.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace physkit {

// Records every contact hook as "Kind:other", with the other's tag and layer,
// plus the collisions received.
class Hits : public sph::Component {
 public:
  std::vector<std::string> log;
  std::vector<sph::Collision> collisions;
  std::vector<std::string> otherTags;  // per log entry
  std::vector<int> otherLayers;        // per log entry
  void OnTriggerEnter(sph::GameObject& o) override { Note("TriggerEnter", o); }
  void OnTriggerExit(sph::GameObject& o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const sph::Collision& c) override {
    Note("CollisionEnter", *c.gameObject);
    collisions.push_back(c);
  }
  void OnCollisionExit(const sph::Collision& c) override { Note("CollisionExit", *c.gameObject); }
  // Index of the first entry, or -1.
  int Find(const std::string& entry) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == entry) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& l : log) n += l == entry;
    return n;
  }

 private:
  void Note(const char* kind, sph::GameObject& o) {
    log.push_back(std::string(kind) + ":" + o.name());
    otherTags.push_back(o.tag());
    otherLayers.push_back(o.layer());
  }
};

inline sph::GameObject* Box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                            bool trigger = false, sph::Transform* parent = nullptr) {
  sph::GameObject* g = sph::CreateObject(name, parent);
  g->transform()->SetPosition(center);
  auto* c = g->AddComponent<sph::BoxCollider>();
  c->SetSize(size);
  c->SetIsTrigger(trigger);
  return g;
}

inline sph::GameObject* Ball(const std::string& name, const glm::vec3& at, float radius = 0.5f,
                             sph::Transform* parent = nullptr) {
  sph::GameObject* g = sph::CreateObject(name, parent);
  g->transform()->SetPosition(at);
  g->AddComponent<sph::SphereCollider>()->SetRadius(radius);
  g->AddComponent<sph::Rigidbody>();
  return g;
}

// Runs `steps` physics steps through the engine's frame loop (one step a frame).
inline void Steps(sph::Engine& e, int steps) { e.RunFrames(steps, 0.02); }

}  // namespace physkit
