// Timing, loops, relative mode, delays, clocks, killing and target lifetime of
// single tweens. Frames are 0.1 s unless a test says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"

using namespace sph;

namespace {

constexpr double FRAME = 0.1;

// Switches log echo off while a test runs and on again afterwards, since the setting is not tied
// to the engine. As a member, the engine is built before the constructor body and torn down after
// the destructor body, so its teardown runs with echo on.
struct TweenFixture : ::testing::Test {
  Engine engine;
  TweenFixture() { Log::SetEcho(false); }
  ~TweenFixture() override { Log::SetEcho(true); }

  Transform* Make(glm::vec3 position = glm::vec3(0.0f), Transform* parent = nullptr) {
    Transform* t = CreateObject("t", parent)->transform();
    // Set after parenting, because this is the world position.
    t->SetPosition(position);
    return t;
  }
  void Frames(int n) { engine.RunFrames(n, FRAME); }
};

// Runs a function in its Update, once, at the first frame.
struct Once : Component {
  std::function<void()> action;
  void Update() override {
    // The exchange empties action before calling it, so it cannot run again on a later frame, and
    // the function being run stays alive in the temporary until it returns. The check matters too:
    // a Once may be added with no action, and calling an empty std::function throws.
    if (action) std::exchange(action, nullptr)();
  }
};

TEST_F(TweenFixture, RunsForItsDurationWithTheDefaultEaseAndCompletesAfterTheFinalValue) {
  Transform* t = Make();
  // Starts at a value the move never reaches, so a callback that did not run cannot pass for one
  // that saw the end position.
  float xAtComplete = -1.0f;
  int completes = 0;
  TweenPtr tween = Tweens::DOMoveX(t, 10.0f, 1.0f)->OnComplete([&] {
    xAtComplete = t->Position().x;
    ++completes;
  });
  EXPECT_EQ(tween->GetEase(), Ease::OutQuad);
  // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, which is 7.5 of the 10 units.
  Frames(5);
  EXPECT_NEAR(t->Position().x, 7.5f, 1e-3f);  // out-quad at half time
  EXPECT_NEAR(tween->Elapsed(), 0.5f, 1e-4f);
  Frames(4);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_EQ(completes, 0);
  Frames(1);
  EXPECT_EQ(xAtComplete, 10.0f);
  EXPECT_FALSE(tween->IsActive());
  // Runs on past the end to show that the completion callback does not fire again.
  Frames(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenFixture, MadeDuringAFrameCountsOnlyTheTimeAfterIt) {
  Transform* t = Make();
  TweenPtr tween;
  // Creation has to happen inside the frame, hence the component. A tween made between frames, as
  // in the other tests, plays the whole of the next frame; this one must skip the frame it was
  // made in, so it needs 11 frames in all instead of 10.
  CreateObject("starter")->AddComponent<Once>()->action = [&] {
    tween = Tweens::DOMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear);
  };
  Frames(1);  // made in this frame's Update: nothing of it has played yet
  EXPECT_EQ(t->Position().x, 0.0f);
  Frames(9);
  EXPECT_NEAR(t->Position().x, 0.9f, 1e-4f);
  EXPECT_TRUE(tween->IsActive());
  Frames(1);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(t->Position().x, 1.0f);
}

// One loop setup and what must be seen after the given number of frames. The size of ends doubles
// as the expected CompletedLoops().
struct LoopCase {
  LoopType type;
  int loops;
  int frames;              // of 0.1 s; one loop is 1 s
  float x;                 // position then (0 → 1 linear per loop)
  std::vector<float> ends; // position seen by each step-complete callback so far
  bool complete;
};

TEST_F(TweenFixture, LoopsAndTheirCallbacks) {
  // Yoyo with 3 loops shows the pattern: at 1.5 s it is halfway back (0.5) with one loop reported,
  // at 2.0 s it is at 0 and the loop ending on that very frame is already reported, and after 4.0
  // s it rests at 1, because an odd number of loops ends at the far side. Incremental adds 1 per
  // loop, so 2.5 s gives 2.5.
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 25, 0.5f, {1, 1}, false},
      {LoopType::Restart, 3, 30, 1.0f, {1, 1, 1}, true},
      {LoopType::Yoyo, 3, 15, 0.5f, {1}, false},
      {LoopType::Yoyo, 3, 20, 0.0f, {1, 0}, false},
      {LoopType::Yoyo, 2, 20, 0.0f, {1, 0}, true},
      {LoopType::Yoyo, 3, 40, 1.0f, {1, 0, 1}, true},
      {LoopType::Incremental, 3, 25, 2.5f, {1, 2}, false},
      {LoopType::Incremental, 3, 30, 3.0f, {1, 2, 3}, true},
      {LoopType::Yoyo, -1, 40, 0.0f, {1, 0, 1, 0}, false},
      {LoopType::Restart, 0, 10, 1.0f, {1}, true},  // 0 loops plays once
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops << " frames "
                                    << c.frames);
    Transform* t = Make();
    std::vector<float> ends;
    int completes = 0;
    TweenPtr tween = Tweens::DOMoveX(t, 1.0f, 1.0f)
                         ->SetEase(Ease::Linear)
                         ->SetLoops(c.loops, c.type)
                         ->OnStepComplete([&] { ends.push_back(t->Position().x); })
                         ->OnComplete([&] { ++completes; });
    Frames(c.frames);
    EXPECT_NEAR(t->Position().x, c.x, 1e-4f);
    // Must be fatal: the loop below indexes c.ends by the size of ends.
    ASSERT_EQ(ends.size(), c.ends.size());
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], c.ends[i], 1e-5f);
    EXPECT_EQ(completes, c.complete ? 1 : 0);
    EXPECT_EQ(tween->IsActive(), !c.complete);
    EXPECT_EQ(tween->CompletedLoops(), static_cast<int>(c.ends.size()));
    // The callbacks refer to ends and completes of this pass. A tween still running, such as the
    // endless one, has to be stopped before they go out of scope.
    tween->Kill();
  }
}

TEST_F(TweenFixture, ABigFrameRunsEveryLoopItSkipsInOrder) {
  Transform* t = Make();
  std::vector<float> ends;
  Tweens::DOMoveX(t, 1.0f, 0.1f)->SetEase(Ease::Linear)->SetLoops(4, LoopType::Yoyo)->OnStepComplete([&] {
    ends.push_back(t->Position().x);
  });
  // 0.25 s spans two and a half loops of 0.1 s: up to 1, back to 0, then half of the third way up.
  // Each callback must see the position at the end of its own loop, not where the frame finally
  // lands.
  engine.Frame(0.25);
  EXPECT_EQ(ends, (std::vector<float>{1, 0}));
  EXPECT_NEAR(t->Position().x, 0.5f, 1e-4f);
}

TEST_F(TweenFixture, RelativeEndsAreAddedToTheStartReadAfterTheDelay) {
  Transform* t = Make({5, 5, 5});
  TweenPtr tween = Tweens::DOMove(t, {1, 2, 0}, 1.0f)->SetRelative()->SetDelay(0.5f)->SetEase(Ease::Linear);
  Frames(3);
  EXPECT_EQ(t->Position(), glm::vec3(5, 5, 5));  // still waiting
  EXPECT_EQ(tween->Elapsed(), 0.0f);
  t->SetPosition({10, 0, 0});  // moved by other code during the delay
  // These frames use up the last 0.2 s of the delay and then 0.5 s of the move. Half of (1, 2, 0)
  // is added to the new position (10, 0, 0), giving x 10.5 and y 1; a start read at creation would
  // have given 5.5 and 6.
  Frames(7);                   // 0.5 s into the tween itself
  EXPECT_NEAR(t->Position().x, 10.5f, 1e-4f);
  EXPECT_NEAR(t->Position().y, 1.0f, 1e-4f);
  EXPECT_NEAR(tween->Elapsed(), 0.5f, 1e-4f);
  Frames(5);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(t->Position(), glm::vec3(11, 2, 0));
}

TEST_F(TweenFixture, TheDelayRunsOnceBeforeTheFirstLoop) {
  Transform* t = Make();
  TweenPtr tween = Tweens::DOMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(1.0f)->SetLoops(2);
  // Were the delay repeated for each loop, the second would still be waiting at 2.5 s.
  // Elapsed(false) counts within the current loop only, hence 0.5 and not 1.5.
  Frames(25);  // 1 s delay, one loop, half of the second
  EXPECT_NEAR(t->Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(tween->CompletedLoops(), 1);
  EXPECT_NEAR(tween->Elapsed(false), 0.5f, 1e-4f);
  Frames(5);
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenFixture, TimeScaleZeroFreezesGameTimeButNotRealTime) {
  Transform* game = Make();
  Transform* real = Make();
  Tweens::DOMoveX(game, 1.0f, 1.0f)->SetEase(Ease::Linear);
  TweenPtr realTween = Tweens::DOMoveX(real, 1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
  Frames(2);
  Time::SetTimeScale(0.0f);
  Frames(5);
  EXPECT_NEAR(game->Position().x, 0.2f, 1e-4f);
  EXPECT_NEAR(real->Position().x, 0.7f, 1e-4f);
  Time::SetTimeScale(0.5f);
  // At half speed two frames add 0.1 s of game time, so the game tween goes from 0.2 to 0.3, while
  // the real-time one has run for all nine frames.
  Frames(2);
  EXPECT_NEAR(game->Position().x, 0.3f, 1e-4f);
  EXPECT_NEAR(real->Position().x, 0.9f, 1e-4f);
  EXPECT_TRUE(realTween->IsRealTime());
}

TEST_F(TweenFixture, PauseHoldsThePlaceAndPlayGoesOn) {
  Transform* t = Make();
  TweenPtr tween = Tweens::DOMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Frames(3);
  tween->Pause();
  EXPECT_TRUE(tween->IsActive());
  EXPECT_FALSE(tween->IsPlaying());
  // Longer than the 0.7 s left, so a pause that did not hold would finish the tween here.
  Frames(10);
  EXPECT_NEAR(t->Position().x, 0.3f, 1e-4f);
  tween->Play();
  Frames(7);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(t->Position().x, 1.0f);
}

TEST_F(TweenFixture, KillByTargetKillAllAndKillWithCompletion) {
  Transform* a = Make();
  Transform* b = Make();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Tweens::DOMoveX(a, 1.0f, 1.0f)->OnComplete(count);
  Tweens::DOScale(a, 2.0f, 1.0f)->OnComplete(count);
  TweenPtr onB = Tweens::DOMoveX(b, 1.0f, 1.0f)->OnComplete(count);
  Frames(2);
  EXPECT_EQ(Tweens::Kill(a->gameObject()), 2);  // the object or its Transform find them
  // Nothing is left to find, as both tweens on a were killed through its object.
  EXPECT_EQ(Tweens::Kill(a), 0);
  const glm::vec3 aWhere = a->Position();
  Frames(20);
  EXPECT_EQ(a->Position(), aWhere);
  EXPECT_EQ(callbacks, 1);  // only b's, at its natural end

  // Kill with completion jumps to the end value and runs the callback.
  TweenPtr jump = Tweens::DOMoveX(a, 5.0f, 3.0f)->OnComplete(count);
  // Only 0.1 s of 3 s has played, so reaching 5 must come from the kill itself.
  Frames(1);
  EXPECT_EQ(Tweens::Kill(a, true), 1);
  EXPECT_EQ(a->Position().x, 5.0f);
  EXPECT_EQ(callbacks, 2);

  // Kill all: everything stops where it is, no callbacks, even what loops for ever.
  Tweens::DOMoveY(a, 1.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo)->OnStepComplete(count);
  Tweens::DOMoveY(b, 1.0f, 1.0f)->OnComplete(count);
  Tweens::DOCounter(0, 1, 1, [](float) {})->OnComplete(count);
  Tweens::Sequence()->AppendInterval(1.0f)->AppendCallback(count);
  Frames(3);
  // The two moves, the counter and the sequence make 4; the sequence counts once, whatever it
  // contains. Each would need 1 s to reach its first callback, so none has fired in these three
  // frames.
  EXPECT_EQ(Tweens::KillAll(), 4);
  Frames(30);
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenFixture, AnEndedTweenLetsGoOfCallbacksThatHoldItsOwnHandle) {
  Transform* t = Make();
  // Weak pointers watch the tweens without keeping them alive. Each callback holds a shared
  // pointer to the tween or sequence that owns it, a cycle that would never be freed unless the
  // callbacks are dropped when it ends.
  std::weak_ptr<Tween> finished, killed, sequence;
  {
    TweenPtr a = Tweens::DOMoveX(t, 1.0f, 0.1f);
    a->OnComplete([a] {});
    finished = a;
    TweenPtr b = Tweens::DOMoveY(t, 1.0f, 5.0f);
    b->OnUpdate([b] {});
    killed = b;
    SequencePtr s = Tweens::Sequence();
    s->Append(Tweens::DOScale(t, 2.0f, 0.2f)->OnComplete([s] {}))->AppendCallback([s] {});
    sequence = s;
  }
  // The first tween finishes in this frame, the second is killed in mid-flight next, and the
  // frames after that take the sequence past its 0.2 s. That covers both ways of ending.
  Frames(1);
  Tweens::Kill(t);
  Frames(3);
  EXPECT_TRUE(finished.expired());
  EXPECT_TRUE(killed.expired());
  EXPECT_TRUE(sequence.expired());
}

TEST_F(TweenFixture, KillAllFromACallbackStopsTheRestOfTheFrame) {
  Transform* a = Make();
  Transform* b = Make();
  // Made first and so updated first: in the second frame this callback kills the other tween
  // before its turn, leaving b at the 0.1 of the first frame. Updated in the other order, b would
  // be at 0.2.
  Tweens::DOMoveX(a, 1.0f, 0.2f)->OnComplete([] { Tweens::KillAll(); });
  TweenPtr later = Tweens::DOMoveX(b, 1.0f, 1.0f)->SetEase(Ease::Linear);
  Frames(2);
  EXPECT_FALSE(later->IsActive());
  EXPECT_NEAR(b->Position().x, 0.1f, 1e-4f);  // stopped before its second frame
}

// Components of the kinds the interface offers, as far as a fade sees them.
struct ColourImage : Component {
  glm::vec4 color{0.2f, 0.4f, 0.6f, 1.0f};
};
struct FadingGroup : Component {
  float alpha = 1.0f;
};
// Starts with alpha 0, so this one is faded in while the image and the group are faded out.
struct ColourByAccessors : Component {
  glm::vec4 color() const { return c; }
  void SetColor(glm::vec4 v) { c = v; }
  glm::vec4 c{1, 1, 1, 0};
};
struct AlphaByAccessors : Component {
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
  float a = 0.5f;
};

TEST_F(TweenFixture, FadesWriteOnlyAlpha) {
  auto* image = CreateObject("image")->AddComponent<ColourImage>();
  auto* group = CreateObject("group")->AddComponent<FadingGroup>();
  auto* accessor = CreateObject("accessor")->AddComponent<ColourByAccessors>();
  auto* alphaAccessor = CreateObject("alpha accessor")->AddComponent<AlphaByAccessors>();
  Tweens::DOFade(image, 0.0f, 0.5f)->SetEase(Ease::Linear);
  Tweens::DOFade(group, 0.0f, 0.5f)->SetEase(Ease::Linear);
  Tweens::DOFade(accessor, 1.0f, 0.5f)->SetEase(Ease::Linear);
  Tweens::DOFade(alphaAccessor, 1.0f, 0.5f)->SetEase(Ease::Linear);
  // At 0.2 of 0.5 s a linear fade is 0.4 done: 1 to 0 gives 0.6, 0 to 1 gives 0.4, and 0.5 to 1
  // gives 0.7.
  Frames(2);
  EXPECT_NEAR(image->color.a, 0.6f, 1e-4f);
  EXPECT_NEAR(group->alpha, 0.6f, 1e-4f);
  EXPECT_NEAR(accessor->c.a, 0.4f, 1e-4f);
  EXPECT_NEAR(alphaAccessor->a, 0.7f, 1e-4f);
  Frames(3);
  // Comparing the whole colour shows that red, green and blue were left alone.
  EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(accessor->c, glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(alphaAccessor->a, 1.0f);
}

TEST_F(TweenFixture, ATweenDiesSilentlyWithItsTarget) {
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Transform* moved = Make();
  TweenPtr move = Tweens::DOMoveX(moved, 1.0f, 1.0f)->OnUpdate(count)->OnComplete(count);

  GameObject* holder = CreateObject("image");
  auto* image = holder->AddComponent<ColourImage>();
  TweenPtr fade = Tweens::DOFade(image, 0.0f, 1.0f)->OnComplete(count);

  Once* owner = CreateObject("label")->AddComponent<Once>();
  float shown = 0.0f;
  // A counter has no target of its own; the link gives it an owner whose destruction ends it.
  TweenPtr counter = Tweens::DOCounter(0, 100, 1, [&](float v) { shown = v; })->SetLink(owner);

  Frames(2);
  const int before = callbacks;
  const float shownBefore = shown;
  // The three deaths differ on purpose: an object destroyed at the end of a frame, a component
  // removed from an object that lives on, and a linked owner destroyed at once. Only the first
  // leaves its tween one more frame to play, which accounts for the single extra callback below.
  Destroy(moved->gameObject());  // end of the next frame
  engine.Destroy(image);         // the component only; its object stays
  DestroyImmediate(owner->gameObject());
  Frames(20);
  EXPECT_FALSE(move->IsActive());
  EXPECT_FALSE(fade->IsActive());
  EXPECT_FALSE(counter->IsActive());
  EXPECT_EQ(shown, shownBefore);
  EXPECT_EQ(callbacks, before + 1);  // the move's OnUpdate of the frame before its object went
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
  move->Kill(true);  // harmless on a dead tween
  // Dying with the target is not completion, and a later Kill(true) does not turn it into one.
  EXPECT_FALSE(move->IsComplete());
}

TEST_F(TweenFixture, ATargetlessTweenEndsWithItsScene) {
  int values = 0;
  engine.RegisterScene("A", [](Engine&) {});
  engine.RegisterScene("B", [](Engine&) {});
  engine.LoadSceneNow("A");
  // Both counters last 5 s and the test runs for 0.8 s, so neither can end by itself.
  TweenPtr unbound = Tweens::DOCounter(0, 1, 5, [&](float) { ++values; });
  GameObject* keeper = CreateObject("keeper");
  DontDestroyOnLoad(keeper);
  TweenPtr kept = Tweens::DOCounter(0, 1, 5, [](float) {})->SetLink(keeper);
  Frames(2);
  LoadScene("B");
  Frames(1);
  // Read after the frame in which the scene changes, so an update made during that frame is not
  // mistaken for one made after it.
  const int seen = values;
  Frames(5);
  EXPECT_EQ(values, seen);
  EXPECT_FALSE(unbound->IsActive());
  EXPECT_TRUE(kept->IsActive());
}

TEST_F(TweenFixture, BadInputIsReportedAndHarmless) {
  LogCapture log;
  // A failed call still returns a handle, though an inactive one, so chained setters work without
  // a null check and the completion callback is never run.
  TweenPtr none = Tweens::DOMove(nullptr, {1, 1, 1}, 1.0f)->SetLoops(-1)->OnComplete([] { FAIL(); });
  EXPECT_FALSE(none->IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "DOMove"));
  EXPECT_FALSE(Tweens::To<float>(nullptr, [](float) {}, 1.0f, 1.0f)->IsActive());
  EXPECT_EQ(Tweens::Kill(nullptr), 0);

  // Zero and negative durations finish on the first frame at the end value.
  Transform* t = Make();
  int completes = 0;
  // An endless loop of zero length could never get through a frame, so it must complete once like
  // a plain tween.
  Tweens::DOMoveX(t, 3.0f, 0.0f)->SetLoops(-1)->OnComplete([&] { ++completes; });
  Tweens::DOMoveY(t, 4.0f, -1.0f)->OnComplete([&] { ++completes; });
  Frames(1);
  EXPECT_EQ(t->Position(), glm::vec3(3, 4, 0));
  EXPECT_EQ(completes, 2);
  Frames(3);
  EXPECT_EQ(completes, 2);
}

// Uses no fixture, because the engine has to be destroyed while the handle is still held.
// Afterwards the handle must still accept calls, and KillAll must return 0 with no engine left.
TEST(TweenHandle, OutlivesItsEngine) {
  TweenPtr tween;
  {
    Engine engine;
    tween = Tweens::DOMoveX(CreateObject("t")->transform(), 1.0f, 1.0f);
    engine.RunFrames(2, FRAME);
  }
  tween->Kill(true);  // the target is gone: nothing to write, no crash
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(Tweens::KillAll(), 0);
}

}  // namespace
