#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
// The engine owns every object; an object owns its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Transform.h"

namespace sph {

class Component;
class Scene;
class Engine;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    ++pathsEpoch_;
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  // Layer number 0..31 (see Layers.h for the names).
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene* scene() const { return scene_; }
  Engine* engine() const { return engine_; }
  // Destroy was asked for and will happen at the end of the frame.
  bool IsDestroyPending() const { return destroyQueued_; }
  // Some component of this object overrides OnBecameVisible or OnBecameInvisible.
  bool WatchesVisibility() const { return visibilityWatchers_ > 0; }
  // Changes whenever a component that watches visibility is added or removed
  // anywhere, so a system can re-sort its renderers only then.
  static uint64_t VisibilityWatchersEpoch() { return visibilityWatchersEpoch_; }
  // Changes whenever an object is renamed or moved to another parent, so a
  // lookup by path can keep what it found until then (or until an object is
  // made: Object::CreatedCount).
  static uint64_t PathsEpoch() { return pathsEpoch_; }
  // Destroyed: its OnDestroy was delivered (its handles read empty soon after).
  bool IsDead() const { return dead_; }

  // Adds a component. Outside a prefab or scene build, on an active object,
  // its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->stepHooks_ = StepHooksOf<T>();
    raw->watchesVisibility_ = WatchesVisibilityOf<T>();
    Attach(std::move(c));
    return raw;
  }

  // The frame steps T's class overrides: a hook that name lookup finds on
  // Component itself is the empty default.
  template <class T>
  static constexpr uint8_t StepHooksOf() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= 1u << T::STEP_FIXED;
    if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= 1u << T::STEP_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= 1u << T::STEP_LATE;
    return hooks;
  }
  template <class T>
  static constexpr bool WatchesVisibilityOf() {
    using Hook = void (Component::*)();
    return !std::is_same_v<decltype(&T::OnBecameVisible), Hook> || !std::is_same_v<decltype(&T::OnBecameInvisible), Hook>;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.Children())
      if (T* t = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_.Parent() ? g->transform_.Parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // "/Canvas/Panel" (from a scene root) or "Canvas/Panel"; searches every
  // loaded scene, active objects only for the first name, like the engine.
  static GameObject* Find(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Path from the scene root, "Canvas/PlayPanel/btnPlay".
  std::string Path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(Engine* engine, Scene* scene, std::string name);

  void Attach(std::unique_ptr<Component> c);
  void Reparent(GameObject* newParent);
  std::vector<Transform*>& SceneRoots();
  void SetSceneRecursive(Scene* s);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* c : transform_.Children()) c->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when the object joins the hierarchy
  bool inBuild_ = false;            // made by a prefab or scene build that has not finished
  bool destroyQueued_ = false;
  bool dead_ = false;               // OnDestroy delivered; memory goes at the end of the frame
  bool destroying_ = false;         // inside DestroyNow: nested destroys of it are no-ops
  size_t objectIndex_ = 0;          // position in the engine's object list
  int visibilityWatchers_ = 0;      // components that override a visibility hook
  static inline uint64_t visibilityWatchersEpoch_ = 0;
  static inline uint64_t pathsEpoch_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sph
