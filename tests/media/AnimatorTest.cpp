// The animator: events at their times once per pass, parameters and
// transitions, and what switching it off does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/AnimationRecord.h"
#include "platform/media/Animator.h"

using namespace sph;

namespace {

// Listens the way the reward wheel does: a text parameter per event.
class Wheel : public Component, public AnimationEventReceiver {
 public:
  // Filled in step with the times below, so index k in both belongs to the same call.
  std::vector<std::string> seps;
  std::vector<double> at;
  Wheel() {
    RegisterAnimationEvent("OnRate", [this](const AnimationEvent& e) {
      seps.push_back(e.stringParameter);
      // This is the time of the frame that handles the event, not the event's exact place in the
      // clip, so checks on it must allow for one frame.
      at.push_back(Time::time());
    });
  }
};

// With a single state there is nothing to choose: the animator starts in it as its default, and no
// transition or Play call is needed.
std::shared_ptr<AnimatorController> OneState(std::shared_ptr<const AnimationClip> clip) {
  auto c = std::make_shared<AnimatorController>("wheel");
  c->AddState("Sweep", std::move(clip));
  return c;
}

TEST(AnimatorEventTest, FiresAtItsTimeOncePerPass) {
  struct Case {
    const char* what;
    float length;
    bool loop;
    float eventTime;
    double frame;  // seconds per frame
    double run;
    size_t fired;
  };
  // In 3.2 s a one-second loop passes 0.5 three times and 1.0 three times, but time 0 four times,
  // at 0, 1, 2 and 3. In the last case each 0.25 s frame spans two and a half passes of a 0.1 s
  // clip, so one frame has to fire several events to reach 10 in a second.
  const Case cases[] = {
      {"middle of a loop", 1.0f, true, 0.5f, 1.0 / 60, 3.2, 3},
      {"start of a loop: every pass including the first", 1.0f, true, 0.0f, 1.0 / 60, 3.2, 4},
      {"end of a loop", 1.0f, true, 1.0f, 1.0 / 60, 3.2, 3},
      {"a clip played once", 1.0f, false, 0.5f, 1.0 / 60, 3.2, 1},
      {"several passes inside one frame", 0.1f, true, 0.05f, 0.25, 1.0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so that the record counts below start from nothing.
    Engine engine;
    GameObject* arrow = CreateObject("arrow");
    auto* wheel = arrow->AddComponent<Wheel>();
    auto clip = std::make_shared<AnimationClip>("sweep", c.length, c.loop);
    clip->AddEvent(c.eventTime, "OnRate", "rate_5_2");
    arrow->AddComponent<Animator>()->SetController(OneState(clip));
    engine.RunFor(c.run, c.frame);
    EXPECT_EQ(wheel->seps.size(), c.fired);
    EXPECT_EQ(AnimationRecord::Count("arrow", AnimationEventKind::EVENT, "OnRate"), c.fired);
    if (c.frame < 0.1) {
      // Each call lands in the frame that passes its time.
      for (size_t k = 0; k < wheel->at.size(); ++k)
        EXPECT_NEAR(wheel->at[k], c.eventTime + c.length * k, c.frame + 1e-6) << "pass " << k;
    }
  }
}

TEST(AnimatorEventTest, ReachesParametersNamedMethodsAndReportsNoReceiver) {
  Engine engine;
  GameObject* arrow = CreateObject("arrow");
  auto* wheel = arrow->AddComponent<Wheel>();
  int resets = 0;
  wheel->RegisterMethod("ResetImgScale", [&] { ++resets; });
  auto clip = std::make_shared<AnimationClip>("sweep", 1.0f, false);
  // Three ways an event can go: to a handler registered for animation events, which gets the text
  // parameter; to a plain registered method, which gets no arguments; and to a name that nothing
  // registered, which logs an error and lets the clip run on.
  clip->AddEvent(0.2f, "OnRate", "rate_5_2").AddEvent(0.4f, "ResetImgScale").AddEvent(0.6f, "Nobody");
  arrow->AddComponent<Animator>()->SetController(OneState(clip));
  LogCapture cap;
  engine.RunFor(1.0);
  EXPECT_EQ(wheel->seps, std::vector<std::string>{"rate_5_2"});
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "'Nobody' on 'arrow' has no receiver"));
}

// A small state graph shared by the tests below. A trigger leads from Idle to Spin, the end of
// Spin's clip leads to Done, the reset bool leads back to Idle, and a level above 3 leads from
// Idle straight to Done.
struct TransitionFixture : ::testing::Test {
  Engine engine;
  GameObject* ball = CreateObject("ball");
  Animator* anim = ball->AddComponent<Animator>();
  std::shared_ptr<AnimatorController> c = std::make_shared<AnimatorController>("ball");

  void SetUp() override {
    c->AddTrigger("go").AddBool("reset").AddInteger("level", 1);
    // The first state added is the default: the animator is in Idle as soon as it has the
    // controller, before any frame runs.
    c->AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    c->AddState("Spin", std::make_shared<AnimationClip>("spin", 0.5f, false));
    c->AddState("Done");
    c->AddTransition({"Idle", "Spin", {{AnimatorConditionMode::IF, "go"}}});
    // It has no conditions, so the exit time alone decides. It is counted in clip lengths: 1.0
    // means the end of Spin's clip, which is 0.5 s.
    c->AddTransition({"Spin", "Done", {}, true, 1.0f});
    c->AddTransition({"", "Idle", {{AnimatorConditionMode::IF, "reset"}}});
    c->AddTransition({"Idle", "Done", {{AnimatorConditionMode::GREATER, "level", 3.0f}}});
    anim->SetController(c);
  }
  // Counts entries into a state from the record. Entering the default state at the start counts as
  // well.
  size_t Entered(const char* state) { return AnimationRecord::Count("ball", AnimationEventKind::STATE, state); }
};

TEST_F(TransitionFixture, TriggersAreSpentExitTimesWaitBoolsHold) {
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  anim->SetTrigger("go");
  engine.RunFrames(1);
  EXPECT_EQ(anim->CurrentStateName(), "Spin");
  // Just short of Spin's 0.5 s; the 0.1 s that follows carries it over the end.
  engine.RunFor(0.45);
  EXPECT_EQ(anim->CurrentStateName(), "Spin");  // waits for the end of its clip
  engine.RunFor(0.1);
  EXPECT_EQ(anim->CurrentStateName(), "Done");

  anim->SetBool("reset", true);
  engine.RunFor(0.5);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  // One entry from the start and one from the reset. The half second above spans many frames with
  // the bool still true, and each of them could have entered Idle again.
  EXPECT_EQ(Entered("Idle"), 2u);  // no re-entry every frame while the bool holds

  // The trigger was spent by the first trip: Idle stays Idle.
  anim->SetBool("reset", false);
  engine.RunFor(0.5);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");

  // The condition is strictly greater than 3, so 3 itself must not pass and 4 must.
  anim->SetInteger("level", 3);
  engine.RunFrames(2);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  anim->SetInteger("level", 4);
  engine.RunFrames(2);
  EXPECT_EQ(anim->CurrentStateName(), "Done");
}

TEST_F(TransitionFixture, SwitchedOffItHoldsAndComesBackInItsDefaultState) {
  // Play jumps straight to a state without a transition or its conditions. The 0.2 s run
  // afterwards stays inside Spin's 0.5 s, so the exit transition cannot interfere.
  anim->Play("Spin");
  anim->SetInteger("level", 2);
  engine.RunFor(0.2);
  anim->SetEnabled(false);
  const float held = anim->StateTime();
  engine.RunFor(1.0);
  EXPECT_EQ(anim->CurrentStateName(), "Spin");
  EXPECT_FLOAT_EQ(anim->StateTime(), held);
  // By default, switching back on starts over at once, without waiting for a frame: the state
  // returns to Idle and level to the 1 it was declared with.
  anim->SetEnabled(true);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_EQ(anim->GetInteger("level"), 1);

  // With this flag both the state and the parameters survive. This time the whole object is
  // switched off rather than the component, so that path is covered too.
  anim->keepAnimatorStateOnDisable = true;
  anim->Play("Spin");
  anim->SetInteger("level", 2);
  ball->SetActive(false);
  ball->SetActive(true);
  EXPECT_EQ(anim->CurrentStateName(), "Spin");
  EXPECT_EQ(anim->GetInteger("level"), 2);
}

TEST_F(TransitionFixture, UnknownNamesWarnAndChangeNothing) {
  LogCapture cap;
  anim->SetBool("nope", true);
  // The refused value is 2, which differs from the stored 1, so a write that slipped through would
  // show below.
  anim->SetFloat("level", 2.0f);  // an int, not a float
  EXPECT_FALSE(anim->Play("Nowhere"));
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
  EXPECT_EQ(anim->GetInteger("level"), 1);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "'nope' does not exist"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "'level' is a int, not a float"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "'Nowhere' could not be found"));

  // A controller refuses transitions into states it does not have.
  c->AddTransition({"Idle", "Ghost", {{AnimatorConditionMode::IF, "go"}}});
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "unknown state"));
  // The four transitions from SetUp are still there and the refused one was not added.
  EXPECT_EQ(c->Transitions().size(), 4u);
}

TEST(AnimatorEventTest, AHandlerThatChangesStateEndsTheOldPass) {
  Engine engine;
  GameObject* arrow = CreateObject("arrow");
  auto* wheel = arrow->AddComponent<Wheel>();
  auto* anim = arrow->AddComponent<Animator>();
  int late = 0;
  wheel->RegisterMethod("Stop", [&] { anim->Play("Still"); });
  wheel->RegisterMethod("Late", [&] { ++late; });
  auto clip = std::make_shared<AnimationClip>("sweep", 1.0f, true);
  // Both events share one time and fire in the order they were added. The first changes the state,
  // so the second belongs to a pass that is over and must not be called.
  clip->AddEvent(0.1f, "Stop").AddEvent(0.1f, "Late");
  auto c = OneState(clip);
  c->AddState("Still");
  anim->SetController(c);
  engine.RunFor(1.0);
  EXPECT_EQ(anim->CurrentStateName(), "Still");
  EXPECT_EQ(late, 0);
}

// Starts the animator from its own frame step, ahead of the animator's.
class Starter : public Component {
 public:
  Animator* anim = nullptr;
  bool go = false;
  // The flag is cleared after use, so one request plays the state once instead of restarting it
  // each frame.
  void Update() override {
    if (go) anim->Play("Spin");
    go = false;
  }
};

TEST_F(TransitionFixture, AStateEnteredDuringAFrameCountsFromTheNextOne) {
  GameObject* first = CreateObject("starter");
  // Objects update in creation order: put the starter ahead of the ball.
  auto* starter = first->AddComponent<Starter>();
  // The fixture's own ball is older than the starter and would update before it, so a second ball
  // is created here to come after it.
  GameObject* late = CreateObject("ball2");
  auto* anim2 = late->AddComponent<Animator>();
  anim2->SetController(c);
  starter->anim = anim2;
  engine.RunFrames(1);
  starter->go = true;
  engine.RunFrames(1);
  EXPECT_EQ(anim2->CurrentStateName(), "Spin");
  // The animator took its own step later in the same frame, yet the new state has gained no time.
  // The next frame then counts in full, 0.1 s.
  EXPECT_FLOAT_EQ(anim2->StateTime(), 0.0f);
  engine.RunFrames(1, 0.1);
  EXPECT_FLOAT_EQ(anim2->StateTime(), 0.1f);
}

}  // namespace
