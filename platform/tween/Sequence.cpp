/*
 * Plays child tweens and timed callbacks along one shared clock. Building calls place children and
 * cues at absolute seconds and stretch the duration to cover them. While playing, the base class
 * hands Render a loop and a time within it; Render maps that through yoyo and ease to a clock
 * time, and Seek brings children and cues there. Callbacks can kill the sequence, so the playing
 * code checks Gone() after running them and stops.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace sph {

Sequence::Sequence() : Tween(0.0f) { SetDefaultEase(Ease::Linear); }

bool Sequence::CanEdit(const char* operation) const {
  if (!started() && !nested_ && IsActive()) return true;
  Log::Error(std::string("Sequence.") + operation +
             ": a sequence can only be built before it starts playing or is put into another one");
  return false;
}

// Checks everything before changing the tween, so a refused tween is left as it was. Marking it
// nested is what makes a second sequence refuse it.
bool Sequence::Adopt(const TweenPtr& tween, const char* operation) {
  if (!CanEdit(operation)) return false;
  const char* problem = nullptr;
  if (!tween) problem = "no tween given";
  else if (tween.get() == this) problem = "a sequence cannot contain itself";
  else if (tween->nested_) problem = "the tween already belongs to a sequence";
  else if (tween->started() || !tween->IsActive()) problem = "the tween has already run";
  if (problem) {
    Log::Error(std::string("Sequence.") + operation + ": " + problem);
    return false;
  }
  // This has to happen before Place: an endless tween with a length has an infinite FullDuration,
  // which would make the sequence infinite too.
  if (tween->loops_ < 0) {
    Log::Warning(std::string("Sequence.") + operation + ": endless loops inside a sequence play once");
    tween->loops_ = 1;
  }
  tween->nested_ = true;
  return true;
}

void Sequence::Place(const TweenPtr& tween, double at) {
  children_.push_back({tween, at});
  lastAt_ = at;
  // The child's delay and loops count: a 1 s tween with 0.5 s delay and 2 loops placed at 3 ends
  // at 5.5. A child that ends earlier than the others leaves the length alone.
  SetDurationSeconds(std::max(duration(), at + tween->FullDuration()));
}

void Sequence::AddCue(Callback callback, double at) {
  // upper_bound lands after cues of equal time, which keeps them in the order added. Seek relies
  // on this sorting.
  auto pos = std::upper_bound(cues_.begin(), cues_.end(), at, [](double t, const Cue& c) { return t < c.at; });
  cues_.insert(pos, Cue{std::move(callback), at, false});
  SetDurationSeconds(std::max(duration(), at));
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
  if (Adopt(tween, "Append")) Place(tween, duration());
  return Self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
  // Uses the last tween's start, not the current end, so a Join after AppendInterval still starts
  // beside that tween.
  if (Adopt(tween, "Join")) Place(tween, lastAt_);
  return Self();
}

SequencePtr Sequence::Insert(float atSeconds, const TweenPtr& tween) {
  if (Adopt(tween, "Insert")) Place(tween, std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0);
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (CanEdit("AppendInterval") && std::isfinite(seconds) && seconds > 0.0f)
    SetDurationSeconds(duration() + seconds);
  return Self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (CanEdit("PrependInterval") && std::isfinite(seconds) && seconds > 0.0f) {
    for (Child& c : children_) c.at += seconds;
    for (Cue& c : cues_) c.at += seconds;
    // Shifted along with the children, so a following Join still lines up with the tween added
    // last.
    lastAt_ += seconds;
    SetDurationSeconds(duration() + seconds);
  }
  return Self();
}

SequencePtr Sequence::AppendCallback(Callback callback) {
  if (CanEdit("AppendCallback")) AddCue(std::move(callback), duration());
  return Self();
}

SequencePtr Sequence::InsertCallback(float atSeconds, Callback callback) {
  if (CanEdit("InsertCallback")) AddCue(std::move(callback), std::isfinite(atSeconds) ? std::max(0.0f, atSeconds) : 0.0);
  return Self();
}

SequencePtr Sequence::SetEase(Ease ease) {
  // The base call stores the setting; its TweenPtr result is dropped for Self(), so a chain can go
  // on with Append and the like.
  Tween::SetEase(ease);
  return Self();
}
SequencePtr Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return Self();
}
SequencePtr Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return Self();
}
SequencePtr Sequence::SetUpdate(bool realTime) {
  Tween::SetUpdate(realTime);
  return Self();
}
SequencePtr Sequence::SetLink(Object* link) {
  Tween::SetLink(link);
  return Self();
}
SequencePtr Sequence::OnUpdate(Callback callback) {
  Tween::OnUpdate(std::move(callback));
  return Self();
}
SequencePtr Sequence::OnStepComplete(Callback callback) {
  Tween::OnStepComplete(std::move(callback));
  return Self();
}
SequencePtr Sequence::OnComplete(Callback callback) {
  Tween::OnComplete(std::move(callback));
  return Self();
}

void Sequence::ReleaseCallbacks() {
  Tween::ReleaseCallbacks();
  for (Child& c : children_) c.tween->ReleaseCallbacks();
  for (Cue& c : cues_) c.callback = nullptr;
}

void Sequence::Render(int loop, double loopTime, bool fire) {
  const double d = duration();
  double u = d > 0.0 ? loopTime / d : 1.0;
  const bool yoyo = GetLoopType() == LoopType::Yoyo;
  // On an odd yoyo loop of a 4 s linear sequence, 1 s into the loop becomes clock time 3.
  if (yoyo && loop % 2 == 1) u = 1.0 - u;
  const double time = std::clamp(static_cast<double>(Easing::Evaluate(GetEase(), static_cast<float>(u))) * d, 0.0, d);
  // A new Restart loop plays from the beginning; a Yoyo loop turns round where it is.
  if (!yoyo && lastLoop_ >= 0 && loop != lastLoop_) Rewind();
  lastLoop_ = loop;
  Seek(time, fire);
  if (!Gone()) NotifyUpdate();
}

void Sequence::Rewind() {
  // Children stay started, so a replay runs from the start values read on the first pass.
  MoveChildren(0.0, false, false);
  // Clears cues at time 0 too, which a backward Seek to 0 would leave fired because it resets only
  // those later than the target time.
  for (Cue& c : cues_) c.fired = false;
  clock_ = 0.0;
}

// Going from 1 to 2.5 with a cue at 2 moves the children to 2, runs the cue, then moves them to
// 2.5. With fire off, passed cues are still marked fired but stay silent.
void Sequence::Seek(double time, bool fire) {
  if (time >= clock_) {
    // Callbacks run in time order, each after the tweens before it are in place.
    for (size_t i = 0; i < cues_.size(); ++i) {
      if (cues_[i].fired || cues_[i].at > time) continue;
      MoveChildren(cues_[i].at, fire, true);
      if (Gone()) return;
      clock_ = cues_[i].at;
      // Marked before the call, so a callback that moves the sequence again does not run this cue
      // twice.
      cues_[i].fired = true;
      if (fire && cues_[i].callback) {
        Callback cb = cues_[i].callback;  // the callback may drop the sequence
        cb();
        if (Gone()) return;
      }
    }
    MoveChildren(time, fire, true);
  } else {
    MoveChildren(time, false, false);
    for (Cue& c : cues_)
      if (c.at > time) c.fired = false;
  }
  clock_ = time;
}

void Sequence::MoveChildren(double time, bool fire, bool forward) {
  auto step = [&](Child& c) {
    Tween& t = *c.tween;
    if (t.killed_) return;
    const double local = time - c.at;
    if (local < 0.0) {
      // A child moved back before its start shows its start value. One that has not started is
      // left alone, so it reads its start value only when reached.
      if (t.started()) t.MoveTo(0.0, false);
      return;
    }
    t.MoveTo(local, fire && forward);
  };
  // Later tweens win while moving forward; earlier ones while moving back, so
  // a rewound target shows the first tween's start.
  if (forward) {
    for (size_t i = 0; i < children_.size() && !Gone(); ++i) {
      // The copy shares ownership, so the tween outlives a callback that lets go of the sequence.
      Child c = children_[i];
      step(c);
    }
  } else {
    for (size_t i = children_.size(); i-- > 0 && !Gone();) {
      Child c = children_[i];
      step(c);
    }
  }
}

}  // namespace sph
