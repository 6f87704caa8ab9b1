#pragma once
// Templates the game instantiates by resource path ("Prefabs/Earn_enemy").
// The runtime loads no templates by path, so the scene assembly registers the
// ones the game asks for here before the game needs them. The registry is
// class-wide: it outlives scenes, and a path registered again replaces the
// earlier template.
#include <string>
#include <string_view>

#include "platform/Prefab.h"

namespace sph {
class GameObject;
class Transform;
}  // namespace sph

class PrefabRegistry {
 public:
  static void Register(std::string path, sph::Prefab prefab);
  static void Unregister(std::string_view path);
  static void Clear();
  static bool Has(std::string_view path);
  // The template registered under `path`, or nullptr.
  static const sph::Prefab* Find(std::string_view path);
  // A fresh copy of the template under `parent` (the scene root when null).
  // A path with no template writes one error line naming it and returns
  // nullptr, so the caller skips its effect.
  static sph::GameObject* Instantiate(std::string_view path, sph::Transform* parent = nullptr);
};
