/*
 * Holds the engine's tweens in two lists: new ones wait in added_ until the next Update moves them
 * into tweens_ and steps them. Ending a tween only sets a flag on it, so the lists keep their
 * order while callbacks run, and the erasing waits for the end of a step. Tweens owned by a
 * sequence are passed over here.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace sph {

TweenSystem& TweenSystem::Of(Engine& engine) {
  if (TweenSystem* s = engine.GetSystem<TweenSystem>()) return *s;
  return *engine.AddSystem<TweenSystem>(engine);
}

TweenSystem* TweenSystem::Current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<TweenSystem>() : nullptr;
}

void TweenSystem::Add(const TweenPtr& tween) {
  if (!tween) return;
  const TimeState& c = engine_.Clock();
  tween->bornGameTime_ = c.time;
  tween->bornRealTime_ = c.unscaledTime;
  added_.push_back(tween);
}

template <class F>
void TweenSystem::ForEachRunning(F&& f) {
  // By index and by copy: callbacks run from here may add tweens.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    TweenPtr t = tweens_[i];
    if (t->IsActive() && !t->nested_) f(t);
  }
  // The size is read afresh each time round, so a tween that a completion callback adds during the
  // walk is visited too.
  for (size_t i = 0; i < added_.size(); ++i) {
    TweenPtr t = added_[i];
    if (t->IsActive() && !t->nested_) f(t);
  }
}

int TweenSystem::Kill(const void* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  ForEachRunning([&](const TweenPtr& t) {
    if (!t->Matches(target)) return;
    t->Kill(complete);
    ++n;
  });
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  ForEachRunning([&](const TweenPtr& t) {
    t->Kill(complete);
    ++n;
  });
  return n;
}

size_t TweenSystem::ActiveCount() const {
  size_t n = 0;
  for (const auto* list : {&tweens_, &added_})
    for (const TweenPtr& t : *list)
      if (t->IsActive() && !t->nested_) ++n;
  return n;
}

void TweenSystem::MergeAdded() {
  if (added_.empty()) return;
  tweens_.insert(tweens_.end(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
  added_.clear();
}

void TweenSystem::Update(float dt) {
  MergeAdded();
  const TimeState& c = engine_.Clock();
  const double gameStep = dt;
  const double realStep = c.unscaledDeltaTime;
  // tweens_ keeps its size during the loop: tweens made by callbacks go to added_.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    // Tested as each tween is reached, so one killed by an earlier callback in this step is not
    // moved again.
    if (t->killed_ || t->complete_ || t->nested_ || t->paused_) continue;
    double step = t->realTime_ ? realStep : gameStep;
    if (t->fresh_) {
      // Made during this frame: only the time since then counts.
      const double since = t->realTime_ ? c.unscaledTime - t->bornRealTime_ : c.time - t->bornGameTime_;
      // With a step of 0.016, a tween born 0.004 s ago counts 0.004. One paused since birth stays
      // fresh, so after 2 s it counts 0.016 and not the whole wait.
      step = std::clamp(since, 0.0, step);
      t->fresh_ = false;
    }
    t->MoveTo(t->position_ + step, true);
  }
  std::erase_if(tweens_, [](const TweenPtr& t) {
    if (t->nested_) return true;  // played by its sequence from now on
    if (t->IsActive()) return false;
    t->ReleaseCallbacks();
    return true;
  });
}

void TweenSystem::OnSceneUnloading(Scene& oldScene) {
  auto unbound = [](const TweenPtr& t) {
    // Die only flags the tween: no callback runs, and the next Update erases it.
    if (!t->hasTargetLife_ && !t->hasLink_) t->Die();
  };
  for (const TweenPtr& t : tweens_) unbound(t);
  for (const TweenPtr& t : added_) unbound(t);
}

}  // namespace sph
