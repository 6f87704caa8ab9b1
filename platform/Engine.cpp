/*
 * Owns the scene objects and drives them frame by frame: input, pending starts, fixed steps,
 * Update, timers, routines, LateUpdate, then the end of the frame, where queued destroys and scene
 * loads happen. Hooks may create or destroy things at nearly any point, so the loops run by index
 * up to a size taken beforehand, and removal leaves an empty slot that Compact closes later.
 * Destroyed objects wait in graveyards, which keeps pointers held by running hooks valid until the
 * frame is over. Building is bracketed by BeginBuild and EndBuild, so Awake runs once the whole
 * batch stands.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace sph {
namespace {

// The engine the free functions act on. Engines nest: each remembers the one before it and hands
// back to it on destruction.
Engine* g_current = nullptr;

// Each frame's scaled time is capped so one long stall does not run hundreds
// of physics steps at once.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 50;
// Bounds how often one repeating timer may catch up in a single frame, since a tiny period would
// otherwise hold the frame up.
constexpr int MAX_REPEATS_PER_FRAME = 100;

}  // namespace

Engine::Engine(EngineOptions options) : options_(options), rng_(options.randomSeed) {
  previous_ = g_current;
  g_current = this;
  clock_.fixedDeltaTime = options.fixedDeltaTime;
  input_.screenWidth = options.screenWidth;
  input_.screenHeight = options.screenHeight;
  active_ = std::make_unique<Scene>("Untitled");
  active_->handle = ++sceneCounter_;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  persistent_->handle = ++sceneCounter_;
}

Engine::~Engine() {
  // Routines first: their frames may hold pointers into components.
  for (auto& r : routines_)
    if (r.handle && !r.stopped) r.handle.destroy();
  // The frames are gone, so the records must go too: the DestroyNow calls below search this list
  // and would destroy the same handles again.
  routines_.clear();
  invokes_.clear();
  for (Scene* s : {active_.get(), persistent_.get()}) {
    // A copy, because DestroyNow erases from the scene's own list of roots.
    auto roots = s->Roots();
    for (Transform* t : roots) DestroyNow(t->gameObject());
  }
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  live_.clear();
  for (auto& list : stepLists_) list.clear();
  // Systems are released after the objects, so the OnDestroy hooks and destructors above still run
  // with the systems in place.
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

// Ends the program rather than return null, so callers need no check; code that can do without an
// engine asks CurrentOrNull.
Engine& Engine::Current() {
  if (!g_current) {
    std::fprintf(stderr, "sphaera: no Engine exists; create one before using scene objects\n");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

ScreenInsets Engine::CoveredInsets() const {
  const glm::ivec2 screen(input_.screenWidth, input_.screenHeight);
  ScreenInsets out;
  for (const auto& s : systems_) {
    const ScreenInsets in = s->CoveredInsets(screen);
    // Covers at one edge overlap, so the largest counts and not the sum: 50 and 80 give 80.
    out.bottom = std::max(out.bottom, in.bottom);
    out.top = std::max(out.top, in.top);
  }
  // Never more than the whole screen between the two.
  const float h = static_cast<float>(std::max(screen.y, 0));
  out.bottom = std::clamp(out.bottom, 0.0f, h);
  // The bottom has first claim. On a height of 1000, a bottom of 700 and a top of 500 end as 700
  // and 300.
  out.top = std::clamp(out.top, 0.0f, h - out.bottom);
  return out;
}

// ---------------------------------------------------------------- frame

void Engine::Frame(double realSeconds) {
  if (inFrame_) {
    Log::Error("Engine::Frame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  // A negative step would turn the clocks back.
  if (realSeconds < 0) realSeconds = 0;
  TimeState& c = clock_;
  if (IsApplicationPaused()) {
    // In the background: the real clock goes on, the game stands still.
    c.realtimeSinceStartup += realSeconds;
    if (inputSource_) inputSource_->Sample(input_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RealTimeUpdate(realSeconds);
    // Destroys and scene loads asked for while paused still take effect.
    ProcessEndOfFrame();
    inFrame_ = false;
    return;
  }
  ++c.frameCount;
  c.unscaledDeltaTime = static_cast<float>(realSeconds);
  c.realtimeSinceStartup += realSeconds;
  c.unscaledTime += realSeconds;
  // The cap applies to real time before the scale does. With a cap of 0.1 and a scale of 2, a
  // stall of 0.5 s advances the game by 0.2 s, while the unscaled clock takes the full 0.5.
  double scaled = std::min(realSeconds, static_cast<double>(c.maximumDeltaTime)) * c.timeScale;
  c.deltaTime = static_cast<float>(scaled);
  c.time += scaled;

  if (inputSource_) {
    inputSource_->Sample(input_);
  } else {
    // With no source nothing else here resets the one-frame flags; left set, they would read as a
    // new press on every frame.
    input_.pointerDown = input_.pointerUp = input_.backDown = false;
    input_.keyDown = KeyCode::None;
  }

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RealTimeUpdate(realSeconds);
  // RunStep skips components that have not started, so this comes before the fixed steps; the
  // second call below picks up what those steps created.
  RunPendingStarts();

  fixedAccumulator_ += scaled;
  const double step = c.fixedDeltaTime;
  int steps = 0;
  // What is left over carries into the next frame: with a step of 0.02, a frame of 0.05 runs two
  // steps and keeps 0.01, and the next such frame runs three. The small slack stops rounding from
  // putting off a step that is due.
  while (fixedAccumulator_ + 1e-9 >= step && steps < MAX_FIXED_STEPS_PER_FRAME) {
    fixedAccumulator_ -= step;
    ++steps;
    c.fixedTime += step;
    c.inFixedTimeStep = true;
    // Components go before the systems, so what a FixedUpdate sets is there when the systems take
    // the same step.
    RunStep(Component::STEP_FIXED, [](Component* comp) { comp->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(c.fixedDeltaTime);
    c.inFixedTimeStep = false;
  }
  // After a stall longer than the step budget the rest of the backlog is
  // dropped: game time still advanced, physics simply does not catch up.
  if (steps == MAX_FIXED_STEPS_PER_FRAME) fixedAccumulator_ = 0.0;

  RunPendingStarts();
  RunStep(Component::STEP_UPDATE, [](Component* comp) { comp->Update(); });
  // Timers and routines run between Update and LateUpdate, so LateUpdate sees the positions and
  // states they leave behind.
  ProcessInvokes();
  ProcessRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(c.deltaTime);
  RunStep(Component::STEP_LATE, [](Component* comp) { comp->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate();
  ProcessEndOfFrame();
  inFrame_ = false;
}

void Engine::RunFrames(int frames, double realSecondsEach) {
  for (int i = 0; i < frames; ++i) Frame(realSecondsEach);
}

void Engine::RunFor(double seconds, double realSecondsEach) {
  // The slack absorbs rounding: ten additions of 0.1 fall just short of 1.0, and one second would
  // otherwise take an eleventh frame. Only Frame moves this clock, so realSecondsEach has to be
  // above zero.
  double end = clock_.realtimeSinceStartup + seconds - 1e-9;
  while (clock_.realtimeSinceStartup < end) Frame(realSecondsEach);
}

void Engine::SetApplicationPaused(bool paused, PauseSource source) {
  const bool was = IsApplicationPaused();
  if (paused)
    pauseSources_ |= static_cast<unsigned>(source);
  else
    pauseSources_ &= ~static_cast<unsigned>(source);
  // Each source holds its own bit, and the game is paused while one is set. Handlers hear about
  // the change of the whole: a second source joining, or one of two letting go, is silent.
  if (IsApplicationPaused() == was) return;
  const size_t n = live_.size();
  // The count is taken beforehand and slots are tested for null, as a handler may add components
  // or destroy them.
  for (size_t i = 0; i < n; ++i)
    if (Component* comp = live_[i]; comp && comp->isActiveAndEnabled()) comp->OnApplicationPause(paused);
  // A phone may kill a backgrounded app without warning: settle the settings
  // file, including what the pause handlers just wrote.
  if (paused) Prefs::Checkpoint();
}

void Engine::SetApplicationFocused(bool focused) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* comp = live_[i]; comp && comp->isActiveAndEnabled()) comp->OnApplicationFocus(focused);
}

// ---------------------------------------------------------------- lifecycle

template <class Hook>
void Engine::RunStep(int kind, Hook hook) {
  std::vector<Component*>& list = stepLists_[kind];
  // Components added during the step wait for the next one. The storage may move as the list
  // grows, hence indexes and no iterators; a component destroyed on the way leaves a null.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* comp = list[i];
    if (comp && comp->started_ && comp->isActiveAndEnabled()) hook(comp);
  }
}

void Engine::RegisterComponent(Component* c) {
  // The component keeps its own position in each list, so Unlist can clear the slots without a
  // search. Compact must rewrite these numbers whenever it moves an entry.
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  for (int k = 0; k < Component::STEP_KINDS; ++k) {
    if (!(c->stepHooks_ & (1u << k))) continue;
    c->stepIndex_[k] = stepLists_[k].size();
    stepLists_[k].push_back(c);
  }
}

void Engine::Unlist(Component* c) {
  // Cleared and not erased: erasing would shift the entries under a loop that is walking the list.
  live_[c->liveIndex_] = nullptr;
  for (int k = 0; k < Component::STEP_KINDS; ++k)
    if (c->stepHooks_ & (1u << k)) stepLists_[k][c->stepIndex_[k]] = nullptr;
}

void Engine::QueueStart(Component* c) {
  // A component may be enabled several times before its Start; the flag keeps it in the queue
  // once.
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  pendingStarts_.push_back(c);
}

void Engine::RunPendingStarts() {
  // A Start may create or enable further components, which queue again; the loop goes on until
  // none are left, so they start in the same call.
  while (!pendingStarts_.empty()) {
    // Handles, because a Start earlier in the batch may destroy a component later in it.
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::Activate(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    // Tested again on every pass: an Awake or OnEnable may have switched the object off or
    // destroyed it, and the remaining components must then not wake.
    if (!o->activeInHierarchy_ || o->dead_) return;
    Component* c = o->components_[i].get();
    if (c->destroyQueued_) continue;
    if (!c->awoken_) {
      // Set before the call, so that a nested activation does not run Awake twice.
      c->awoken_ = true;
      c->Awake();
    }
    if (o->activeInHierarchy_ && !o->dead_ && c->enabled_ && !c->enableDelivered_) {
      c->enableDelivered_ = true;
      c->OnEnable();
      QueueStart(c);
    }
  }
}

void Engine::Deactivate(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->enableDelivered_) {
      c->enableDelivered_ = false;
      c->OnDisable();
    }
    // Reached for disabled components too. Switching an object off ends its routines and timers
    // for good, whereas SetEnabled(false) on a component leaves them running.
    StopRoutinesOf(c);
    CancelInvokes(c, {});
  }
}

void Engine::OnHierarchyChanged(GameObject* o) {
  Transform* parent = o->transform_.parent_;
  bool parentActive = !parent || parent->owner_->activeInHierarchy_;
  // An object is active when its own flag is set and its parent is active.
  bool now = o->activeSelf_ && parentActive && !o->dead_;
  // With no change here there is none below either, so the walk stops. A child whose own flag is
  // off stays inactive when its parent comes on, and its subtree is not visited.
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  // During a build just the flag changes; EndBuild delivers the hooks.
  if (!o->inBuild_) {
    if (now) {
      Activate(o);
    } else {
      Deactivate(o);
    }
  }
  // A copy, as the hooks of a child may move or remove siblings. The parent has had its own hooks
  // by now, so activation runs from the top down.
  auto children = o->transform_.children_;
  for (Transform* child : children) OnHierarchyChanged(child->owner_);
}

// A depth and not a flag, because a prefab's build function may instantiate other prefabs.
void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Just the outermost call wakes the objects; an unmatched call does nothing.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  std::vector<Ref<GameObject>> built;
  built.swap(buildObjects_);
  // The mark comes off the whole batch before the first Awake, so an Awake that switches another
  // new object on or off gets the usual hooks at once.
  for (auto& ref : built)
    if (GameObject* o = ref.Get()) o->inBuild_ = false;
  for (auto& ref : built) {
    GameObject* o = ref.Get();
    if (o && !o->dead_ && o->activeInHierarchy_) Activate(o);
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Transform* parent) {
  // A child belongs to its parent's scene, so one made under a persistent object persists as well.
  Scene* scene = parent ? parent->owner_->scene_ : active_.get();
  auto obj = std::unique_ptr<GameObject>(new GameObject(this, scene, std::move(name)));
  GameObject* o = obj.get();
  // The slot number lets DestroyNow move the object to the graveyard without a search.
  o->objectIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (buildDepth_ > 0) {
    o->inBuild_ = true;
    buildObjects_.push_back(o);
  }
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
  } else {
    scene->MutableRoots().push_back(&o->transform_);
  }
  o->activeInHierarchy_ = o->activeSelf_ && (!parent || parent->owner_->activeInHierarchy_);
  o->transform_.MarkChanged();
  return o;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent); }

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return Build(prefab, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  return Build(prefab, parent, &position, &rotation);
}

GameObject* Engine::Build(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation) {
  if (!prefab.IsValid()) {
    Log::Error("Instantiate: the prefab is empty");
    return nullptr;
  }
  // Holds Awake back until tag, layer, components and position are set. Inside an outer build, it
  // waits for that one to end.
  BeginBuild();
  GameObject* root = NewObject(prefab.name(), parent);
  // Tag and layer are set first, so the build function may override them.
  root->tag_ = prefab.tag();
  root->layer_ = prefab.layer();
  prefab.build()(*root);
  // Applied after the build function, so the caller's placement wins over the prefab's own.
  if (position) root->transform_.SetPosition(*position);
  if (rotation) root->transform_.SetRotation(*rotation);
  EndBuild();
  return root;
}

void Engine::Destroy(GameObject* o, float delay) {
  if (!o || o->dead_) return;
  if (delay > 0.0f) {
    // The delay counts game time, which stands still while paused. The entry holds a handle, so an
    // object destroyed sooner is passed over when its time comes.
    delayedDestroys_.push_back({o, clock_.time + delay});
    return;
  }
  // Asking twice in a frame queues the object once.
  if (o->destroyQueued_) return;
  o->destroyQueued_ = true;
  destroyQueue_.push_back(o);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  componentDestroyQueue_.push_back(c);
}

void Engine::DestroyImmediate(GameObject* o) {
  if (o) DestroyNow(o);
}

// Lists parents before their children, so the passes of DestroyNow run from the top down.
void Engine::CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform_.children_) CollectSubtree(c->owner_, out);
}

void Engine::DestroyNow(GameObject* o) {
  if (!o || o->dead_ || o->destroying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(o, subtree);
  // A hook below may destroy another object of the subtree: that nested call
  // returns at once and this one finishes the job. Memory of every object
  // stays valid until the end of the frame, so hooks may touch their own.
  for (GameObject* g : subtree) g->destroying_ = true;
  // OnDisable runs through the whole subtree before anything is marked dead, so these hooks still
  // find the other objects alive.
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : subtree) {
    g->dead_ = true;
    g->activeInHierarchy_ = false;
  }
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Has to come before Retire: routines and timers are matched to their owner through a
      // handle, and a retired owner would no longer match.
      StopRoutinesOf(c);
      CancelInvokes(c, {});
      // A component that never woke gets no OnDestroy; the second flag keeps the hook to one call.
      if (c->awoken_ && !c->destroyDelivered_) {
        c->destroyDelivered_ = true;
        c->OnDestroy();
      }
    }
  }
  // Leave the hierarchy; handles read empty from here on; memory goes at the
  // end of the frame.
  auto& siblings = o->transform_.parent_ ? o->transform_.parent_->children_ : o->scene_->MutableRoots();
  // Just the top object is unhooked from outside; the links within the subtree stay as they are.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform_), siblings.end());
  o->transform_.parent_ = nullptr;
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      Unlist(c.get());
      c->Retire();
    }
    g->Retire();
    // The move leaves a null in objects_, which Compact closes.
    graveyard_.push_back(std::move(objects_[g->objectIndex_]));
  }
  needsCompaction_ = true;
}

// Removes one component from a living object, with the same hook order as DestroyNow: OnDisable,
// routines and timers, OnDestroy, then the handles.
void Engine::DestroyComponentNow(Component* c) {
  GameObject* o = c->owner_;
  if (c->enableDelivered_) {
    c->enableDelivered_ = false;
    c->OnDisable();
  }
  StopRoutinesOf(c);
  CancelInvokes(c, {});
  if (c->awoken_ && !c->destroyDelivered_) {
    c->destroyDelivered_ = true;
    c->OnDestroy();
  }
  Unlist(c);
  c->Retire();
  if (c->watchesVisibility_) {
    --o->visibilityWatchers_;
    ++GameObject::visibilityWatchersEpoch_;
  }
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Kept until the end of the frame, so a hook still on the call stack does not lose its own
    // object.
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
  }
  needsCompaction_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* o) {
  if (!o || o->dead_) return;
  // The whole tree moves: asking for a child carries its root and everything below along.
  GameObject* root = o->transform_.Root()->owner_;
  if (root->scene_ == persistent_.get()) return;
  auto& roots = root->scene_->MutableRoots();
  roots.erase(std::remove(roots.begin(), roots.end(), &root->transform_), roots.end());
  persistent_->MutableRoots().push_back(&root->transform_);
  root->SetSceneRecursive(persistent_.get());
}

// Includes inactive objects, unlike Find and the searches by tag.
std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->dead_) out.push_back(o.get());
  return out;
}

GameObject* Engine::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  bool fromRoot = path.front() == '/';
  if (fromRoot) path.remove_prefix(1);
  size_t slash = path.find('/');
  // "A/B/C" splits into "A", compared with each object's name, and "B/C", looked up below it. A
  // leading slash limits the first part to objects without a parent.
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (const auto& o : objects_) {
    if (!o || o->dead_ || o->name_ != first) continue;
    if (fromRoot && o->transform_.parent_) continue;
    Transform* t = rest.empty() ? &o->transform_ : o->transform_.Find(rest);
    // An inactive result does not end the search; another object of the same name may still lead
    // to an active one.
    if (t && t->owner_->activeInHierarchy_) return t->owner_;
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->dead_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->dead_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder build) { sceneBuilders_[std::move(name)] = std::move(build); }

bool Engine::HasScene(std::string_view name) const { return sceneBuilders_.find(name) != sceneBuilders_.end(); }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
    return;
  }
  // Just a note for the end of the frame; a later call in the same frame replaces it.
  pendingScene_ = std::string(name);
}

void Engine::LoadSceneNow(std::string_view name) {
  LoadScene(name);
  if (inFrame_) {
    // Replacing the scene under the frame's own loops would pull objects out
    // from under them; inside a frame the load waits for the frame's end.
    Log::Warning("LoadSceneNow inside a frame: the scene loads at the end of this frame");
    return;
  }
  if (!pendingScene_.empty()) {
    std::string n;
    // Emptied before the load, so a LoadScene called by the new scene's hooks is kept as the next
    // request.
    n.swap(pendingScene_);
    DoLoadScene(n);
  }
}

// Tears down the active scene and builds the named one, leaving the persistent scene alone.
// Systems are told before the old objects go, after they are gone and once the new ones are awake.
void Engine::DoLoadScene(const std::string& name) {
  auto it = sceneBuilders_.find(name);
  if (it == sceneBuilders_.end()) return;
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloading(*active_);
  auto roots = active_->Roots();
  // A hook may already have destroyed a later root of this copy; its memory is still held, and
  // DestroyNow returns at once for a dead object.
  for (Transform* t : roots) DestroyNow(t->owner_);
  Compact();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneUnloaded();
  active_ = std::make_unique<Scene>(name);
  active_->handle = ++sceneCounter_;
  // Makes the scene one batch, so an Awake can find objects the builder created after its own.
  BeginBuild();
  it->second(*this);
  EndBuild();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneLoaded(*active_);
}

// ---------------------------------------------------------------- end of frame

void Engine::ProcessEndOfFrame() {
  // Hooks run by these destroys may queue more, so both queues are drained until they stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    // Components go first. One whose object has died meanwhile is left out, having had its hooks
    // with the object.
    for (auto& ref : comps)
      if (Component* c = ref.Get(); c && !c->owner_->dead_) DestroyComponentNow(c);
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    for (auto& ref : objs)
      if (GameObject* o = ref.Get()) DestroyNow(o);
  }
  if (!pendingScene_.empty()) {
    std::string n;
    n.swap(pendingScene_);
    DoLoadScene(n);
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
  // The nulls are closed up before the memory is released.
  Compact();
  graveyard_.clear();
  componentGraveyard_.clear();
}

void Engine::Compact() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return r.stopped; }),
                  routines_.end());
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  // One cursor reads and one writes, so order is kept: A, null, B becomes A, B, and B's stored
  // index goes from 2 to 1. The component lists below follow the same scheme.
  size_t w = 0;
  for (size_t r = 0; r < objects_.size(); ++r) {
    if (!objects_[r]) continue;
    if (w != r) objects_[w] = std::move(objects_[r]);
    objects_[w]->objectIndex_ = w;
    ++w;
  }
  objects_.resize(w);
  w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (!live_[r]) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = w;
    ++w;
  }
  live_.resize(w);
  for (int k = 0; k < Component::STEP_KINDS; ++k) {
    std::vector<Component*>& list = stepLists_[k];
    w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->stepIndex_[k] = w;
      ++w;
    }
    list.resize(w);
  }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  if (!owner || !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '" +
               (owner ? owner->name() : std::string("?")) + "' is inactive!");
    return 0;
  }
  RoutineId id = nextRoutineId_++;
  Routine::Handle h = routine.Release();
  // Listed before its first step, which runs right here, so the routine can be stopped from within
  // its own body.
  routines_.push_back({id, owner, h, false});
  // A stack, since a running routine may start another. StopRoutine consults it before destroying
  // a frame.
  executing_.push_back(id);
  bool done = Routine::Step(h);
  executing_.pop_back();
  // Looked up again by id, because the step may have added routines and moved the list.
  for (auto& r : routines_) {
    if (r.id != id) continue;
    if (done || r.stopped) {
      h.destroy();
      r.stopped = true;
    }
    break;
  }
  return id;
}

void Engine::StopRoutine(RoutineId id) {
  if (id == 0) return;
  bool executing = std::find(executing_.begin(), executing_.end(), id) != executing_.end();
  for (auto& r : routines_) {
    if (r.id != id || r.stopped) continue;
    r.stopped = true;
    // A routine cannot destroy its own running frame; its resumer does that.
    if (!executing) r.handle.destroy();
    break;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  for (auto& r : routines_) {
    // The list keeps its size here, so a loop in ProcessRoutines can go on; stopped entries are
    // erased later.
    if (r.stopped || r.owner.Get() != owner) continue;
    r.stopped = true;
    if (std::find(executing_.begin(), executing_.end(), r.id) == executing_.end()) r.handle.destroy();
  }
}

size_t Engine::RunningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) {
    return !r.stopped;
  }));
}

void Engine::ProcessRoutines() {
  // Routines started during the pass took their first step in StartRoutine and wait for the next
  // frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    Component* owner = routines_[i].owner.Get();
    // Asks for an active object, not an enabled component: a routine goes on while its owner is
    // merely disabled.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      routines_[i].handle.destroy();
      routines_[i].stopped = true;
      continue;
    }
    RoutineId id = routines_[i].id;
    Routine::Handle h = routines_[i].handle;
    executing_.push_back(id);
    bool done = Routine::Step(h);
    executing_.pop_back();
    // routines_ may have grown (and moved) while the routine ran.
    if (done || routines_[i].stopped) {
      // The routine has suspended or ended by now, so its frame can be destroyed here, including
      // when it stopped itself during the step.
      h.destroy();
      routines_[i].stopped = true;
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return r.stopped; }),
                  routines_.end());
}

// ---------------------------------------------------------------- named-method timers

void Engine::AddInvoke(Component* owner, std::string method, float delay, float period, bool repeating) {
  // A period of zero would never move the due time forward, and the timer would fire up to the cap
  // on every frame.
  if (repeating && period <= 0.0f) {
    Log::Error("InvokeRepeating: the period of '" + method + "' must be greater than 0; calling it once");
    repeating = false;
  }
  // The frame number is stored so that even a delay of zero waits for a later frame; a method that
  // invokes itself therefore runs once a frame.
  invokes_.push_back({owner, std::move(method), clock_.time + std::max(0.0f, delay), period, repeating,
                      clock_.frameCount, false});
}

void Engine::CancelInvokes(const Component* owner, std::string_view method) {
  // Marks and does not erase, as the call may come from a method that ProcessInvokes is running.
  // An empty name matches all of the owner's timers.
  for (auto& inv : invokes_)
    if (inv.owner.Get() == owner && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view method) const {
  for (const auto& inv : invokes_)
    if (!inv.cancelled && inv.owner.Get() == owner && (method.empty() || inv.method == method)) return true;
  return false;
}

void Engine::ProcessInvokes() {
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    for (int repeat = 0; repeat < MAX_REPEATS_PER_FRAME; ++repeat) {
      // Fetched anew on each repeat, because the previous call may have grown the list and moved
      // its entries.
      Invocation& inv = invokes_[i];
      if (inv.cancelled) break;
      Component* owner = inv.owner.Get();
      if (!owner) {
        inv.cancelled = true;
        break;
      }
      if (clock_.frameCount <= inv.frame || clock_.time < inv.next) break;
      if (inv.repeating) {
        // Counted from the due time and not from now, so a late frame costs no calls: due at 1.0
        // with a period of 0.25, a frame at 1.6 fires for 1.0, 1.25 and 1.5, and the next is due
        // at 1.75.
        inv.next += inv.period;
      } else {
        // Spent before the call, so inside its method IsInvoking no longer counts it, and the
        // method may set a fresh timer.
        inv.cancelled = true;
      }
      std::string method = inv.method;  // invokes_ may grow during the call
      owner->CallMethod(method);
      if (!invokes_[i].repeating) break;
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& v) { return v.cancelled; }),
                 invokes_.end());
  // Due objects join the ordinary queue and go at the end of this frame. The index stays put after
  // an erase, since the next entry has moved into its place.
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (clock_.time >= delayedDestroys_[i].at) {
      GameObject* o = delayedDestroys_[i].object.Get();
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      if (o) Destroy(o);
    } else {
      ++i;
    }
  }
}

// ---------------------------------------------------------------- facades

GameObject* CreateObject(std::string name, Transform* parent) {
  // The free functions act on the current engine, the one created last among those still alive
  // when they nest, and end the program when there is none.
  return Engine::Current().CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Engine::Current().Instantiate(prefab, parent); }
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Engine::Current().Instantiate(prefab, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) { Engine::Current().Destroy(object, delay); }
void Destroy(Component* component) { Engine::Current().Destroy(component); }
void DestroyImmediate(GameObject* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }
void LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }

}  // namespace sph
