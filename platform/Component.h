#pragma once
// A behaviour attached to a GameObject. The engine calls the hooks in this
// order: Awake (once, when the object is first active), OnEnable, Start (once,
// before the first frame step), FixedUpdate / Update / LateUpdate every frame
// while active and enabled, OnDisable, OnDestroy. A component overrides only
// what it uses. Contact hooks come from the physics layer, visibility hooks
// from the camera test.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Contact.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace sph {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
 public:
  // The per-frame hooks, as bits and as indexes into the engine's step lists.
  static constexpr int STEP_FIXED = 0, STEP_UPDATE = 1, STEP_LATE = 2, STEP_KINDS = 3;
  static constexpr uint8_t STEP_ALL = 0b111;

  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // The class name, for log lines ("GameManager").
  std::string TypeName() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // ---- hooks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& other) {}
  virtual void OnTriggerExit(GameObject& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationFocus(bool focused) {}
  // The object's layer changed (the physics layer re-files its body).
  virtual void OnLayerChanged() {}

  // ---- routines owned by this component ----
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // ---- operations callable by name, for Invoke ----
  void RegisterMethod(std::string name, std::function<void()> method);
  bool HasMethod(std::string_view name) const;
  bool CallMethod(std::string_view name);  // false (and an error line) when unknown
  // Calls the named operation after `delay` seconds of game time.
  void Invoke(std::string_view method, float delay);
  // Calls it first after `firstDelay`, then every `period` seconds of game time.
  void InvokeRepeating(std::string_view method, float firstDelay, float period);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool destroyDelivered_ = false;  // OnDestroy ran
  size_t liveIndex_ = 0;  // position in the engine's list of live components
  // Which of FixedUpdate / Update / LateUpdate this component's class
  // overrides (STEP_* bits), and its place in the engine's list of each, so a
  // frame calls only components that do something in that step.
  uint8_t stepHooks_ = STEP_ALL;
  bool watchesVisibility_ = true;  // its class overrides OnBecameVisible or OnBecameInvisible
  size_t stepIndex_[STEP_KINDS] = {0, 0, 0};
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace sph

#include "platform/GameObject.h"

namespace sph {

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace sph
