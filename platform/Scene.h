#pragma once
// A loaded scene: a name and its ordered root objects. Objects belong to the
// engine's list and point to their scene; the engine keeps one scene active
// and one "kept across loads" scene for survivors.
#include <string>
#include <vector>

namespace sph {

class Transform;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<Transform*>& Roots() const { return roots_; }
  std::vector<Transform*>& MutableRoots() { return roots_; }
  // Increases with every load, so a handle to an old scene can tell it is gone.
  int handle = 0;

 private:
  std::string name_;
  std::vector<Transform*> roots_;
};

}  // namespace sph
