#pragma once
// The runtime: owns the scene objects, runs the frame, keeps the clock,
// the input state, the routines and the named-method timers.
//
// One frame (Frame):
//   1. the input source is sampled;
//   2. pending Start calls run; then physics steps of fixedDeltaTime, as many
//      as the game time calls for (FixedUpdate of components, then each
//      system's FixedStep, which delivers contacts);
//   3. pending Start calls; Update of every active, enabled, started
//      component; named-method timers; routines whose wait elapsed; each
//      system's Update (tweens);
//   4. LateUpdate of components, then of systems;
//   5. end of frame: queued destroys, a requested scene load, systems' EndOfFrame.
// The engine constructed last is the current one; the static facades (Time,
// Input, Instantiate, Find…) work on it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace sph {

// A runtime service stepped by the frame (physics, tweens, cameras…).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void FixedStep(float dt) {}
  virtual void Update(float dt) {}
  virtual void LateUpdate() {}
  virtual void EndOfFrame() {}
  // Every frame, also while the app is paused (when nothing else steps):
  // services with a clock of their own, such as a full-screen ad playing.
  // Runs first in the frame, after the input is sampled.
  virtual void RealTimeUpdate(double realSeconds) {}
  // What this service draws over the edges of a screen `screen` pixels
  // large, for the interface to keep clear of.
  virtual ScreenInsets CoveredInsets(glm::ivec2 screen) const { return {}; }
  // Scene switch: before the old scene's objects go, after they went (before
  // the new scene is built), and after the new scene was built and awoken.
  virtual void OnSceneUnloading(Scene& oldScene) {}
  virtual void OnSceneUnloaded() {}
  virtual void OnSceneLoaded(Scene& newScene) {}
};

// Who paused the app. The app counts as paused while any source holds it;
// components hear OnApplicationPause only when that changes.
enum class PauseSource : unsigned {
  HOST = 1u << 0,            // the window minimised, a script's "app pause"
  FULL_SCREEN_AD = 1u << 1,  // an ad covering the game
};

struct EngineOptions {
  float fixedDeltaTime = 0.02f;  // seconds per physics step
  uint64_t randomSeed = 12345;
  int screenWidth = 720;
  int screenHeight = 1280;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // aborts with a clear message when there is none
  static Engine* CurrentOrNull();

  // ---- frame ----
  // Runs one frame that took `realSeconds` of real time. While the app is
  // paused only real time advances and systems' RealTimeUpdate runs: no
  // physics, components, routines, timers or tweens, as on a phone whose
  // app is in the background.
  void Frame(double realSeconds);
  void RunFrames(int frames, double realSecondsEach = 1.0 / 60.0);
  // Runs frames until `seconds` of real time have passed.
  void RunFor(double seconds, double realSecondsEach = 1.0 / 60.0);
  TimeState& Clock() { return clock_; }
  InputState& InputFrame() { return input_; }
  // The widest strips any system covers on the current screen (Screen::insets).
  ScreenInsets CoveredInsets() const;
  void SetInputSource(std::shared_ptr<InputSource> source) { inputSource_ = std::move(source); }
  InputSource* GetInputSource() const { return inputSource_.get(); }
  RandomGenerator& Rng() { return rng_; }
  // App pause/focus, forwarded to OnApplicationPause / OnApplicationFocus of
  // every component (in creation order) when the app's pause state changes.
  void SetApplicationPaused(bool paused, PauseSource source = PauseSource::HOST);
  void SetApplicationFocused(bool focused);
  bool IsApplicationPaused() const { return pauseSources_ != 0; }
  bool IsPausedBy(PauseSource source) const { return (pauseSources_ & static_cast<unsigned>(source)) != 0; }
  // True while Frame runs (hooks, routines and systems are inside a frame).
  bool InFrame() const { return inFrame_; }

  // ---- systems ----
  template <class T, class... Args>
  T* AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // ---- scenes ----
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(std::string name, SceneBuilder build);
  bool HasScene(std::string_view name) const;
  // Replaces the active scene at the end of this frame; objects kept with
  // DontDestroyOnLoad survive. Unknown names log an error and do nothing.
  void LoadScene(std::string_view name);
  // Loads at once (start-up, tests); called inside a frame it waits for the frame's end.
  void LoadSceneNow(std::string_view name);
  bool IsSceneLoadPending() const { return !pendingScene_.empty(); }

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  // Destroyed at the end of the frame (or after `delay` seconds of game time).
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DontDestroyOnLoad(GameObject* object);
  // While a build is open, new components wait with Awake/OnEnable until the
  // outermost build ends (prefab instantiation and scene loading use this).
  void BeginBuild();
  void EndBuild();

  // Every object in creation order (destroyed ones excluded).
  std::vector<GameObject*> AllObjects() const;
  GameObject* Find(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& o : objects_) {
      if (!o || o->dead_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (const auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get()))
          if (includeInactive || t->enabled()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (!o || o->dead_ || (!includeInactive && !o->activeInHierarchy())) continue;
      for (const auto& c : o->Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  // ---- routines and timers (called through Component) ----
  RoutineId StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component* owner);
  size_t RunningRoutineCount() const;
  void AddInvoke(Component* owner, std::string method, float delay, float period, bool repeating);
  void CancelInvokes(const Component* owner, std::string_view method);  // empty: all
  bool IsInvoking(const Component* owner, std::string_view method) const;

 private:
  friend class GameObject;
  friend class Component;

  struct RunningRoutine {
    RoutineId id = 0;
    Ref<Component> owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  struct Invocation {
    Ref<Component> owner;
    std::string method;
    double next = 0.0;  // game time of the next call
    float period = 0.0f;
    bool repeating = false;
    uint64_t frame = 0;  // frame of scheduling: never fires in it
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at;
  };

  GameObject* NewObject(std::string name, Transform* parent);
  // Instantiates a prefab, then places its root in the world when a pose is given.
  GameObject* Build(const Prefab& prefab, Transform* parent, const glm::vec3* position, const glm::quat* rotation);
  void RegisterComponent(Component* c);
  void OnHierarchyChanged(GameObject* o);  // recomputes activity below o
  void Activate(GameObject* o);
  void Deactivate(GameObject* o);
  void QueueStart(Component* c);
  void RunPendingStarts();
  void DestroyNow(GameObject* o);
  void DestroyComponentNow(Component* c);
  void ProcessEndOfFrame();
  void ProcessInvokes();
  void ProcessRoutines();
  void Compact();
  void Unlist(Component* c);  // takes a retired component out of every list
  // Calls `hook` on every started, active and enabled component of step list `kind`
  // that was there when the loop began.
  template <class Hook>
  void RunStep(int kind, Hook hook);
  void DoLoadScene(const std::string& name);
  void CollectSubtree(GameObject* o, std::vector<GameObject*>& out);

  EngineOptions options_;
  Engine* previous_ = nullptr;
  TimeState clock_;
  InputState input_;
  std::shared_ptr<InputSource> inputSource_;
  RandomGenerator rng_;
  unsigned pauseSources_ = 0;  // PauseSource bits

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
  std::string pendingScene_;
  int sceneCounter_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null slots until compaction
  // Destroyed objects and components whose memory is freed at the end of the
  // frame, so a hook still running on them never touches freed memory.
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  bool inFrame_ = false;
  std::vector<Component*> live_;                      // creation order; null slots until compaction
  // The components whose class overrides FixedUpdate, Update, LateUpdate, in
  // creation order (null slots until compaction): most components have no
  // per-frame work, and a frame should not visit them three times.
  std::vector<Component*> stepLists_[Component::STEP_KINDS];
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<GameObject>> buildObjects_;
  int buildDepth_ = 0;
  bool needsCompaction_ = false;

  std::vector<RunningRoutine> routines_;
  RoutineId nextRoutineId_ = 1;
  std::vector<RoutineId> executing_;  // routines being resumed, innermost last
  double fixedAccumulator_ = 0.0;
  std::vector<Invocation> invokes_;
};

// ---- facades on the current engine ----
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject* object);
void LoadScene(std::string_view name);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace sph
