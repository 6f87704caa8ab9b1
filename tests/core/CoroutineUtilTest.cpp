/*
 * Checks in which frame each deferred operation calls its action and in which frame its routine
 * ends. The fixture owns an engine and a host component; routines are started on the host and
 * advance only as the test steps the engine. Further tests separate game time from real time,
 * cancel by deactivating the host, and leave the action out.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/CoroutineUtil.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

class Host : public sph::Component {};

// Frames of 0.25 s: binary-exact, so "elapsed" never hangs on rounding.
constexpr double DT = 0.25;

// The engine is declared before the host because members are initialized in declaration order, and
// creating the host's object needs a running engine.
struct DeferredFixture : ::testing::Test {
  DeferredFixture() { sph::Log::SetEcho(false); }
  sph::Engine engine;
  Host* host = sph::CreateObject("screen")->AddComponent<Host>();
  int calls = 0;
  CoroutineUtil::Action Count() {
    return [this] { ++calls; };
  }
};

TEST_F(DeferredFixture, StepsOfEachOperation) {
  struct Case {
    const char* name;
    std::function<sph::Routine(CoroutineUtil::Action)> make;
    int calledInFrame;  // 0: before the start call returns
    int endsInFrame;
  };
  const Case cases[] = {
      {"InvokeDo", [](auto a) { return CoroutineUtil::InvokeDo(a); }, 0, 1},
      {"DelayToInvokeDo", [](auto a) { return CoroutineUtil::DelayToInvokeDo(a, 0.5f); }, 2, 3},
      {"WaitForSecondsRealtime", [](auto a) { return CoroutineUtil::WaitForSecondsRealtime(0.5f, a); }, 2, 3},
      {"WaitForSeconds", [](auto a) { return CoroutineUtil::WaitForSeconds(0.5f, a); }, 2, 2},
      {"DelayToInvokeDo zero", [](auto a) { return CoroutineUtil::DelayToInvokeDo(a, 0.0f); }, 1, 2},
      {"WaitForSeconds zero", [](auto a) { return CoroutineUtil::WaitForSeconds(0.0f, a); }, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    host->StartCoroutine(c.make(Count()));
    // Frame 0 looks at the state right after the start call. A 0.5 s delay is two frames of 0.25
    // s, and going on to frame 4 shows that the action is not called twice.
    for (int frame = 0; frame <= 4; ++frame) {
      if (frame > 0) engine.Frame(DT);
      EXPECT_EQ(calls, frame >= c.calledInFrame ? 1 : 0) << "frame " << frame;
      EXPECT_EQ(engine.RunningRoutineCount(), frame >= c.endsInFrame ? 0u : 1u) << "frame " << frame;
    }
  }
}

TEST_F(DeferredFixture, TimeScaleZeroFreezesGameTimeOnly) {
  int real = 0;
  sph::Time::SetTimeScale(0.0f);
  host->StartCoroutine(CoroutineUtil::DelayToInvokeDo(Count(), 2.0f));
  host->StartCoroutine(CoroutineUtil::WaitForSecondsRealtime(2.0f, [&] { ++real; }));
  // Seven frames, one short of the 2 s both routines wait for.
  engine.RunFor(1.75, DT);
  EXPECT_EQ(real, 0);
  engine.RunFor(0.25, DT);
  EXPECT_EQ(real, 1);
  engine.RunFor(10.0, DT);
  EXPECT_EQ(calls, 0);
  sph::Time::SetTimeScale(1.0f);
  engine.RunFor(1.75, DT);
  EXPECT_EQ(calls, 0);
  engine.RunFor(0.25, DT);
  EXPECT_EQ(calls, 1);
}

TEST_F(DeferredFixture, DeactivatingTheOwnerCancelsTheAction) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "deactivated a frame early" : "left alone");
    calls = 0;
    host->gameObject()->SetActive(true);
    host->StartCoroutine(CoroutineUtil::DelayToInvokeDo(Count(), 1.0f));  // due in frame 4
    engine.RunFrames(3, DT);
    // Three frames make 0.75 s of the 1 s delay. Reactivating the object later does not resume the
    // routine, so the count stays 0.
    if (deactivate) host->gameObject()->SetActive(false);
    engine.RunFrames(1, DT);
    host->gameObject()->SetActive(true);
    engine.RunFrames(8, DT);
    EXPECT_EQ(calls, deactivate ? 0 : 1);
  }
}

TEST_F(DeferredFixture, MissingActionIsReportedAndNotCalled) {
  sph::LogCapture cap;
  host->StartCoroutine(CoroutineUtil::WaitForSeconds(0.25f));
  host->StartCoroutine(CoroutineUtil::DelayToInvokeDo(nullptr, 0.25f));
  // Checked before a frame has run, so the report comes at the start and not when the delay is
  // over.
  EXPECT_EQ(cap.Count("no action given"), 1u) << "WaitForSeconds needs no action";
  engine.RunFrames(3, DT);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

}  // namespace
