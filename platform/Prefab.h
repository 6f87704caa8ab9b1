#pragma once
// A prefab is a factory: Instantiate makes a fresh root object with the
// prefab's name, tag and layer and lets the build function fill it (add
// components, set their fields, make children). Awake and OnEnable of the new
// tree run only after the build function returns, so components see their
// configured fields, as with objects loaded from a scene.
#include <functional>
#include <memory>
#include <string>

namespace sph {

class GameObject;
class Transform;

class Prefab {
 public:
  using Build = std::function<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Build build) : Prefab(std::move(name), "Untagged", 0, std::move(build)) {}
  Prefab(std::string name, std::string tag, int layer, Build build)
      : data_(std::make_shared<Data>(Data{std::move(name), std::move(tag), layer, std::move(build)})) {}

  bool IsValid() const { return data_ && data_->build; }
  explicit operator bool() const { return IsValid(); }
  const std::string& name() const { return data_->name; }
  const std::string& tag() const { return data_->tag; }
  int layer() const { return data_->layer; }
  const Build& build() const { return data_->build; }

 private:
  struct Data {
    std::string name;
    std::string tag;
    int layer;
    Build build;
  };
  std::shared_ptr<const Data> data_;
};

}  // namespace sph
