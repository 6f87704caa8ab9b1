#pragma once
// A running animation of one value over time, shared between the system that
// steps it and the code that holds a handle to it.
//
// Timeline: an optional delay (seconds, once, before the first loop), then
// `loops` loops of `duration` seconds each (−1: for ever). Game-time tweens
// advance by the scaled frame time, so time scale 0 freezes them; real-time
// tweens (SetUpdate(true)) advance by the unscaled frame time. A tween made
// during a frame starts counting from that moment: the frame's time, which
// had already passed, is not charged to it.
//
// Callbacks: OnUpdate after each write of the value; OnStepComplete after
// each loop has written its end value (the last loop too); OnComplete after
// the final value has been written. A tween whose target has been destroyed
// dies silently: no value written, no callback. A completed tween is gone:
// IsActive() reads false and its handle only answers questions.
//
// Setters are fluent and meant for the moment of creation:
//   Tweens::DOMoveY(t, y + 0.5f, 1.5f)->SetEase(Ease::InOutQuad)->SetLoops(-1, LoopType::Yoyo);
#include <functional>
#include <memory>

#include "platform/Object.h"
#include "platform/tween/Ease.h"

namespace sph {

class Tween;
class Sequence;
class TweenSystem;
using TweenPtr = std::shared_ptr<Tween>;

enum class LoopType {
  Restart,      // each loop runs from the start value to the end value again
  Yoyo,         // odd loops run back from the end to the start (the ease mirrored)
  Incremental,  // each loop continues from where the last one ended, by the same change
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings (fluent) ----
  TweenPtr SetEase(Ease ease);
  // loops: number of loops, −1 (any negative) for ever; 0 counts as 1.
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenPtr SetDelay(float seconds);
  // The end value given at creation is a change added to the start value.
  TweenPtr SetRelative(bool relative = true);
  // true: real time, unaffected by the time scale; false (default): game time.
  TweenPtr SetUpdate(bool realTime);
  // Ties the tween to one more object: it dies silently with it, and
  // Tweens::Kill(link) finds it. Counters and To() tweens that write into a
  // component should be linked to it.
  TweenPtr SetLink(Object* link);
  TweenPtr OnUpdate(Callback callback);
  TweenPtr OnStepComplete(Callback callback);
  TweenPtr OnComplete(Callback callback);

  // ---- control ----
  // Stops the tween for good. With complete, a tween of finite loops first
  // jumps to its end (writing the end value and running the callbacks it
  // passes, OnComplete last); a tween looping for ever just stops.
  void Kill(bool complete = false);
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  // ---- state ----
  bool IsActive() const { return !killed_ && !complete_; }
  bool IsPlaying() const { return IsActive() && !paused_; }
  bool IsComplete() const { return complete_; }
  // Seconds played, the delay excluded; with includeLoops false, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (the delay excluded); infinity for endless loops.
  float Duration(bool includeLoops = true) const;
  float Delay() const { return delay_; }
  int Loops() const { return loops_; }
  int CompletedLoops() const { return completedLoops_; }
  LoopType GetLoopType() const { return loopType_; }
  Ease GetEase() const { return ease_; }
  bool IsRelative() const { return relative_; }
  bool IsRealTime() const { return realTime_; }
  // The object the tween animates (a Transform, a component…), or nullptr.
  const void* Target() const { return target_; }
  // Whether Kill(target) would find this tween.
  bool Matches(const void* target) const;

 protected:
  explicit Tween(float duration);
  // Names what the tween animates. `life` is the Object whose destruction ends
  // the tween (for a Transform, its GameObject).
  void SetTarget(const void* target, Object* life);
  // Captures the start values when the delay is over; false when the target is gone.
  virtual bool Startup() { return true; }
  // Shows the state at `loopTime` seconds (0 … duration) into loop `loop`.
  // The default maps time through the ease (mirrored on odd Yoyo loops) and
  // calls Apply.
  virtual void Render(int loop, double loopTime, bool fire);
  // Writes the value at eased fraction `eased` of loop `loop`.
  virtual void Apply(float eased, int loop) {}
  bool Alive() const;
  bool started() const { return started_; }
  void SetDefaultEase(Ease ease) { ease_ = ease; }
  void NotifyUpdate() const {
    if (onUpdate_) onUpdate_();
  }
  double duration() const { return duration_; }
  void SetDurationSeconds(double seconds) { duration_ = seconds < 0.0 ? 0.0 : seconds; }
  // Loops as the timeline runs them (endless zero-length tweens run once).
  int EffectiveLoops() const;
  // Delay plus all loops; infinity for endless loops.
  double FullDuration() const;
  // Moves the timeline to `position` seconds from its beginning (the delay
  // included), writing values; callbacks only when `fire` and moving forward.
  void MoveTo(double position, bool fire);

 private:
  friend class Sequence;
  friend class TweenSystem;
  friend class Tweens;

  void Die() { killed_ = true; }
  // Drops the callbacks of a tween that has ended, so one that captured its
  // own handle (or its sequence's) does not keep itself alive.
  virtual void ReleaseCallbacks();
  bool Gone() const { return killed_ || !Alive(); }

  double duration_ = 0.0;  // seconds of one loop
  double position_ = 0.0;  // seconds since the timeline began, the delay included
  float delay_ = 0.0f;
  int loops_ = 1;
  int completedLoops_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  bool relative_ = false;
  bool realTime_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool complete_ = false;
  bool started_ = false;
  bool nested_ = false;  // owned by a sequence, not stepped by the system
  bool fresh_ = true;    // not yet stepped by the system

  // Clock readings when the tween was made (game and real seconds).
  double bornGameTime_ = 0.0;
  double bornRealTime_ = 0.0;

  const void* target_ = nullptr;
  Ref<Object> targetLife_;
  Ref<Object> link_;
  bool hasTargetLife_ = false;
  bool hasLink_ = false;

  Callback onUpdate_;
  Callback onStepComplete_;
  Callback onComplete_;
};

}  // namespace sph
