#pragma once
// Steps every running tween of an engine once per frame, after the
// components' Update and the routines (Engine frame order).
//
// One system per engine, made on first use (TweenSystem::Of). Tweens made
// during the system's own step (in a callback) start stepping next frame.
// Finished and killed tweens are dropped at the end of each step.
//
// A tween with no target and no link (a counter, a bare To) belongs to the
// scene in which it was made and is dropped silently when that scene is
// unloaded, so its callbacks never reach the objects of a scene that is gone.
#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/Tween.h"

namespace sph {

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine) : engine_(engine) {}

  // The engine's system, made now if it has none.
  static TweenSystem& Of(Engine& engine);
  // The current engine's system, or nullptr (no engine, or no tween made yet).
  static TweenSystem* Current();

  // Starts stepping `tween` (stamped with the clocks' readings now).
  void Add(const TweenPtr& tween);
  // Kills every running tween that Matches(target); returns how many.
  int Kill(const void* target, bool complete = false);
  // Stops and drops every running tween; returns how many.
  int KillAll(bool complete = false);
  // Running tweens (paused ones included, those inside sequences excluded).
  size_t ActiveCount() const;

  void Update(float dt) override;
  void OnSceneUnloading(Scene& oldScene) override;

 private:
  template <class F>
  void ForEachRunning(F&& f);
  void MergeAdded();

  Engine& engine_;
  std::vector<TweenPtr> tweens_;
  std::vector<TweenPtr> added_;  // made since the last step began
};

}  // namespace sph
