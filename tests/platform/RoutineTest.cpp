// Routines and named-method timers: waits, ownership and cancellation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

using namespace sph;

namespace {

class Host : public Component {};

struct RoutineFixture : ::testing::Test {
  // Members initialise in declaration order, so the engine exists before the object and its
  // component are created.
  Engine engine;
  GameObject* go = CreateObject("host");
  Host* host = go->AddComponent<Host>();
};

// The first entry is game time and the second is real time, so the two are comparable only while
// both clocks advance together. The caller's vector must outlive the routine, which keeps just a
// pointer to it.
Routine Steps(std::vector<double>* at, double wait, bool real) {
  at->push_back(Time::time());
  if (real) {
    co_await WaitRealSeconds(wait);
  } else {
    co_await WaitSeconds(wait);
  }
  at->push_back(Time::realtimeSinceStartup());
}

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
  std::vector<double> at;
  host->StartCoroutine(Steps(&at, 0.5, false));
  EXPECT_EQ(at.size(), 1u);
  engine.RunFor(0.49);
  EXPECT_EQ(at.size(), 1u);
  // Total run time becomes 0.54 s, past the 0.5 s deadline that the previous 0.49 s fell short of.
  engine.RunFor(0.05);
  ASSERT_EQ(at.size(), 2u);
  // Waits end on a frame boundary, so the resume may land up to one 60 Hz frame away from 0.5.
  EXPECT_NEAR(at[1], 0.5, 1.0 / 60 + 1e-9);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, TimeScaleZeroFreezesGameWaitsOnly) {
  std::vector<double> game, real;
  Time::SetTimeScale(0.0f);
  host->StartCoroutine(Steps(&game, 2.0, false));
  host->StartCoroutine(Steps(&real, 2.0, true));
  // RunFor advances unscaled time: the real wait of 2 s ends within these 3 s while the game wait
  // makes no progress.
  engine.RunFor(3.0);
  EXPECT_EQ(game.size(), 1u);
  EXPECT_EQ(real.size(), 2u);
  Time::SetTimeScale(1.0f);
  // None of the frozen 3 s counted, so the game wait still needs its full 2 s here.
  engine.RunFor(2.1);
  EXPECT_EQ(game.size(), 2u);
}

TEST_F(RoutineFixture, ZeroWaitAndNextFrameNeverEndInTheStartingFrame) {
  int stage = 0;
  // State is passed as a pointer parameter, which is copied into the coroutine frame; a lambda's
  // captures would stay in the closure object instead.
  auto r = [](int* s) -> Routine {
    co_await WaitSeconds(0);
    *s = 1;
    co_await NextFrame();
    *s = 2;
  };
  host->StartCoroutine(r(&stage));
  EXPECT_EQ(stage, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(stage, 1);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(stage, 2);
}

TEST_F(RoutineFixture, DeactivatingOrDestroyingTheOwnerEndsItsRoutines) {
  int fired = 0;
  auto r = [](int* f) -> Routine {
    co_await WaitSeconds(1.0);
    ++*f;
  };
  host->StartCoroutine(r(&fired));
  engine.RunFor(0.95);
  go->SetActive(false);  // one frame before the wait would end
  engine.RunFor(0.2);
  // Reactivating must not revive the routine: its wait had 0.05 s left, and the next 2 s would
  // expose a late increment.
  go->SetActive(true);
  engine.RunFor(2.0);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);

  host->StartCoroutine(r(&fired));
  Destroy(go);
  engine.RunFor(2.0);
  EXPECT_EQ(fired, 0);

  // An inactive object cannot start one at all.
  GameObject* off = CreateObject("off");
  auto* h = off->AddComponent<Host>();
  off->SetActive(false);
  LogCapture log;
  // An id of 0 means nothing was started.
  EXPECT_EQ(h->StartCoroutine(r(&fired)), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineFixture, StopCoroutineAndNestedRoutines) {
  std::vector<int> trace;
  auto inner = [](std::vector<int>* t) -> Routine {
    t->push_back(1);
    co_await WaitSeconds(0.1);
    t->push_back(2);
  };
  // The captured inner is read through this closure when the body runs, so outer has to stay alive
  // while the routine may still use it.
  auto outer = [inner](std::vector<int>* t) -> Routine {
    t->push_back(0);
    co_await inner(t);
    t->push_back(3);
  };
  host->StartCoroutine(outer(&trace));
  // Awaiting a nested routine runs it immediately up to its own first wait, so 1 is recorded
  // before any frame; 3 follows only after the inner one finishes.
  EXPECT_EQ(trace, (std::vector<int>{0, 1}));
  engine.RunFor(0.2);
  EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3}));

  int fired = 0;
  auto waiter = [](int* f) -> Routine {
    co_await WaitSeconds(0.1);
    ++*f;
  };
  RoutineId id = host->StartCoroutine(waiter(&fired));
  host->StopCoroutine(id);
  engine.RunFor(0.5);
  EXPECT_EQ(fired, 0);
}

// The stop arrives while the coroutine is executing, and a coroutine frame may be destroyed only
// when suspended. The body therefore continues to its next wait, and must never be resumed from
// there.
TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
  int after = 0;
  auto r = [](GameObject* g, int* a) -> Routine {
    co_await NextFrame();
    g->SetActive(false);  // stops this very routine
    co_await NextFrame();
    ++*a;
  };
  host->StartCoroutine(r(go, &after));
  engine.RunFrames(5);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, InvokeRepeatingKeepsItsRhythmAndEndsWithItsOwner) {
  std::vector<double> at;
  host->RegisterMethod("Tick", [&] { at.push_back(Time::time()); });
  host->InvokeRepeating("Tick", 1.0f, 3.0f);
  EXPECT_TRUE(host->IsInvoking("Tick"));
  engine.RunFor(10.5, 0.02);
  ASSERT_EQ(at.size(), 4u);
  // Expected calls fall at 1, 4, 7 and 10 s; the next, at 13, lies beyond the 10.5 s run. The
  // tolerance is just over one 0.02 s step for every index, so lateness may not accumulate from
  // call to call.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 1.0 + 3.0 * static_cast<double>(i), 0.021);
  host->CancelInvoke("Tick");
  EXPECT_FALSE(host->IsInvoking("Tick"));
  engine.RunFor(5.0);
  EXPECT_EQ(at.size(), 4u);

  int once = 0;
  host->RegisterMethod("Once", [&] { ++once; });
  host->Invoke("Once", 0.5f);
  go->SetActive(false);
  // No frame runs between the two switches, so a check made only once per frame would miss the
  // deactivation.
  go->SetActive(true);
  engine.RunFor(1.0);
  EXPECT_EQ(once, 0);  // deactivation cancelled it
  host->Invoke("Once", 0.5f);
  engine.RunFor(1.0);
  EXPECT_EQ(once, 1);

  LogCapture log;
  host->Invoke("Missing", 0.0f);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Host.Missing"));
}

}  // namespace
