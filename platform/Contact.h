#pragma once
// What a collision hook receives about the other party of a contact.
#include <vector>

#include <glm/glm.hpp>

namespace sph {

class GameObject;
class Component;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position of the contact, scene units
  glm::vec3 normal{0.0f};  // world normal pointing from the other body toward this one
  float separation = 0.0f; // negative when the shapes overlap
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Component* collider = nullptr;     // the other object's collider component
  glm::vec3 relativeVelocity{0.0f};  // other minus this, scene units per second
  std::vector<ContactPoint> contacts;
};

}  // namespace sph
