/*
 * Keeps one tween's position on a timeline made of the delay followed by its loops. MoveTo does
 * the work: it starts the tween once the delay is over, counts finished loops, renders the value
 * and runs the callbacks. It may jump any distance, forwards or back, which lets a sequence drive
 * its children through the same call. User callbacks may kill the tween, so Gone() is checked
 * after them before going on.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sph {

namespace {
// Timeline positions within this many seconds of a loop's end count as having
// reached it, so frame times that sum to a duration in float end the loop on
// that frame and not one later.
constexpr double END_SLACK = 1e-6;
}  // namespace

Tween::Tween(float duration) { SetDurationSeconds(duration); }

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count becomes -1, meaning endless; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  delay_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
  relative_ = relative;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool realTime) {
  realTime_ = realTime;
  return shared_from_this();
}

TweenPtr Tween::SetLink(Object* link) {
  link_ = Ref<Object>(link);
  // Remembers that a link was given, so Alive can tell a link that has gone from one never set.
  hasLink_ = link != nullptr;
  return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}

void Tween::SetTarget(const void* target, Object* life) {
  target_ = target;
  targetLife_ = Ref<Object>(life);
  hasTargetLife_ = life != nullptr;
}

bool Tween::Alive() const {
  return (!hasTargetLife_ || targetLife_) && (!hasLink_ || link_);
}

bool Tween::Matches(const void* target) const {
  if (!target) return false;
  if (target_ == target) return true;
  if (hasTargetLife_ && targetLife_.Get() == target) return true;
  return hasLink_ && link_.Get() == target;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  // An endless tween has no end to jump to, so it dies where it stands.
  if (complete && loops_ >= 0 && !Gone()) {
    // Keep the handle alive through callbacks that may drop the last reference.
    TweenPtr self = shared_from_this();
    MoveTo(FullDuration(), true);
  }
  Die();
}

void Tween::ReleaseCallbacks() {
  onUpdate_ = nullptr;
  onStepComplete_ = nullptr;
  onComplete_ = nullptr;
}

float Tween::Elapsed(bool includeLoops) const {
  const double played = std::max(0.0, position_ - delay_);
  if (includeLoops || duration_ <= 0.0) return static_cast<float>(played);
  if (complete_) return static_cast<float>(duration_);
  // Delay 1, duration 2, position 5.5: 4.5 s played less 2 finished loops gives 0.5.
  return static_cast<float>(played - completedLoops_ * duration_);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(duration_);
  if (loops_ < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(duration_ * loops_);
}

// Endless loops of no length would never use up any time, so they count as one.
int Tween::EffectiveLoops() const { return loops_ < 0 && duration_ <= 0.0 ? 1 : loops_; }

double Tween::FullDuration() const {
  const int loops = EffectiveLoops();
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return delay_ + duration_ * loops;
}

void Tween::Render(int loop, double loopTime, bool fire) {
  // A tween without length shows its end value at once.
  double u = duration_ > 0.0 ? loopTime / duration_ : 1.0;
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) u = 1.0 - u;
  Apply(Easing::Evaluate(ease_, static_cast<float>(u)), loop);
  if (onUpdate_) onUpdate_();
}

void Tween::MoveTo(double position, bool fire) {
  if (killed_) return;
  position = std::clamp(position, 0.0, FullDuration());
  // An unstarted tween must go on even at an unchanged position: without a delay it starts at 0,
  // where position_ may already be.
  if (started_ && position == position_) return;
  const bool forward = position >= position_;
  position_ = position;
  if (!started_) {
    // The position is kept, but the target is neither read nor written during the delay.
    if (position < delay_) return;
    if (!Alive() || !Startup()) {
      Die();
      return;
    }
    started_ = true;
  }
  if (!Alive()) {
    Die();
    return;
  }

  const int loops = EffectiveLoops();
  const double played = std::max(0.0, position - delay_);
  int reached;  // loops whose end the timeline has reached
  if (duration_ <= 0.0) {
    reached = loops;
  } else {
    // Duration 0.1 and played 0.2999999 count as 3 loops, where a plain floor would give 2.
    const double n = std::floor((played + END_SLACK) / duration_);
    reached = loops >= 0 ? static_cast<int>(std::min<double>(n, loops))
                         : static_cast<int>(std::min<double>(n, 2e9));
  }
  const bool atEnd = loops >= 0 && reached >= loops;

  bool endShown = false;
  // A jump from 0.5 to 2.5 with duration 1 renders the ends of loops 0 and 1, each with its step
  // callback, and then loop 2 at 0.5 below. Silent or backward moves just take over the count.
  if (fire && forward) {
    while (completedLoops_ < reached) {
      const int k = completedLoops_;
      Render(k, duration_, true);
      if (Gone()) return Die();
      // Counted before the callback runs, so the callback sees this loop as done.
      completedLoops_ = k + 1;
      endShown = true;
      if (onStepComplete_) {
        onStepComplete_();
        if (Gone()) return Die();
      }
    }
  } else {
    completedLoops_ = reached;
  }

  if (atEnd) {
    if (complete_) return;
    // A silent move, or one back onto the end, has not drawn the final value yet.
    if (!endShown) {
      Render(loops - 1, duration_, fire);
      if (Gone()) return Die();
    }
    // Set before onComplete_ runs, so the callback finds the tween complete.
    complete_ = true;
    if (fire && forward && onComplete_) onComplete_();
    return;
  }
  // Moving back from the end makes the tween unfinished again, so it can complete once more.
  complete_ = false;
  // END_SLACK can make this time slightly negative; Easing::Evaluate clamps the resulting
  // fraction.
  Render(reached, played - reached * duration_, fire);
}

}  // namespace sph
