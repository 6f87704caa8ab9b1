#pragma once
// A timeline of tweens and callbacks played as one tween.
//
// Building (before the sequence starts, i.e. in the call that makes it):
//   Append(t)         t starts when everything added so far has ended;
//   Join(t)           t starts together with the tween added last;
//   Insert(at, t)     t starts `at` seconds into the sequence;
//   AppendInterval(s) / PrependInterval(s)  s seconds of nothing at the end / start;
//   AppendCallback(f) / InsertCallback(at, f).
// A tween put into a sequence is played by it and no longer on its own; its
// delay and loops count as part of its length (endless loops count once).
// Nested tweens start when the sequence reaches them, reading their start
// values then.
//
// Loops apply to the whole sequence: Restart plays it again from the
// beginning (Incremental counts as Restart), Yoyo plays it backwards on odd
// loops (nested callbacks then stay silent). The sequence's own ease maps
// its time and is Linear unless set.
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace sph {

class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

class Sequence final : public Tween {
 public:
  Sequence();

  SequencePtr Append(const TweenPtr& tween);
  SequencePtr Join(const TweenPtr& tween);
  SequencePtr Insert(float atSeconds, const TweenPtr& tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(Callback callback);
  SequencePtr InsertCallback(float atSeconds, Callback callback);

  // The fluent settings of Tween, answering the sequence.
  SequencePtr SetEase(Ease ease);
  SequencePtr SetLoops(int loops, LoopType type = LoopType::Restart);
  SequencePtr SetDelay(float seconds);
  SequencePtr SetUpdate(bool realTime);
  SequencePtr SetLink(Object* link);
  SequencePtr OnUpdate(Callback callback);
  SequencePtr OnStepComplete(Callback callback);
  SequencePtr OnComplete(Callback callback);

  size_t ChildCount() const { return children_.size(); }

 protected:
  void Render(int loop, double loopTime, bool fire) override;

 private:
  void ReleaseCallbacks() override;
  struct Child {
    TweenPtr tween;
    double at;  // seconds into the sequence
  };
  struct Cue {
    Callback callback;
    double at;
    bool fired;
  };

  SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  bool CanEdit(const char* operation) const;
  bool Adopt(const TweenPtr& tween, const char* operation);
  void Place(const TweenPtr& tween, double at);
  void AddCue(Callback callback, double at);
  // Moves the sequence's own clock to `time` (0 … duration).
  void Seek(double time, bool fire);
  void MoveChildren(double time, bool fire, bool forward);
  void Rewind();

  std::vector<Child> children_;
  std::vector<Cue> cues_;  // by time; equal times in the order added
  double lastAt_ = 0.0;    // start of the tween added last (where Join puts the next)
  double clock_ = 0.0;     // current time within the loop being played
  int lastLoop_ = -1;
};

}  // namespace sph
