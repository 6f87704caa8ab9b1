// Particle systems: start colour down the tree, ending by themselves,
// children played with the parent, and reproducible simulation.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/ParticleRecord.h"
#include "platform/media/ParticleSystem.h"

using namespace sph;

namespace {

// A one-shot burst effect: 20 particles at once, 0.5 s each, over a 1 s cycle.
ParticleSystem* Burst(GameObject* go) {
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  // With no steady emission the burst is the one source of particles, which lets the tests expect
  // exact counts.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 20}};
  return ps;
}

// Three levels, each with its own system, so the tests can tell a call that reaches the whole tree
// from one that stops at the first child.
struct ParticleFixture : ::testing::Test {
  Engine engine;
  GameObject* root = CreateObject("gameEnd");
  GameObject* child = CreateObject("sparks", root->transform());
  GameObject* grandChild = CreateObject("glow", child->transform());
  ParticleSystem* ps = Burst(root);
  ParticleSystem* childPs = Burst(child);
  ParticleSystem* grandPs = Burst(grandChild);
};

TEST_F(ParticleFixture, StartColourReachesEveryChildIncludingHiddenOnes) {
  GameObject* outside = CreateObject("other");
  ParticleSystem* other = Burst(outside);
  // Hidden before the colour is set: the call has to reach inactive objects too, or the glow would
  // appear in the old colour once it is shown.
  grandChild->SetActive(false);
  const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
  ps->SetStartColor(red);
  for (ParticleSystem* s : {ps, childPs, grandPs}) EXPECT_EQ(s->main.startColor, red);
  EXPECT_EQ(other->main.startColor, glm::vec4(1.0f));

  // The second argument switches off the walk down the tree, so the system above and the one below
  // both keep their red.
  childPs->SetStartColor(glm::vec4(0.0f, 1.0f, 0.0f, 1.0f), false);
  EXPECT_EQ(ps->main.startColor, red);
  EXPECT_EQ(grandPs->main.startColor, red);

  // New particles take the colour; the record keeps it with the play.
  grandChild->SetActive(true);
  ps->Play();
  ASSERT_EQ(ps->particleCount(), 20);
  EXPECT_EQ(ps->Particles().front().color, red);
  EXPECT_EQ(ParticleRecord::Entries().front().startColor, red);
}

TEST_F(ParticleFixture, PlayWithChildrenAndAloneAndTheRecordOfPlays) {
  // Set before Play, because the record keeps the position the effect had when it started.
  root->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  ps->Play();
  EXPECT_TRUE(childPs->isPlaying());
  EXPECT_TRUE(grandPs->isPlaying());
  EXPECT_EQ(ps->particleCount(), 20);  // the burst at time 0 is there in the frame of the call
  // One entry for each system that started, with the parent's first.
  EXPECT_EQ(ParticleRecord::Entries().size(), 3u);
  EXPECT_EQ(ParticleRecord::Entries().front().position, glm::vec3(1.0f, 2.0f, 3.0f));

  // Playing again while it plays carries on: no new cycle, no record.
  engine.RunFor(0.2);
  ps->Play();
  EXPECT_EQ(ParticleRecord::Count("gameEnd", ParticleEventKind::PLAY), 1u);
  // A restart would have put the time back to 0; instead it holds the 0.2 s that have run.
  EXPECT_GT(ps->time(), 0.1f);

  ps->Stop();
  EXPECT_FALSE(childPs->isPlaying());
  // Playing after a stop is a new start, so this gives the parent a second record. The children
  // were stopped along with it and stay stopped.
  ps->Play(false);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(childPs->isPlaying());
  EXPECT_EQ(ParticleRecord::Count("gameEnd", ParticleEventKind::PLAY), 2u);
  EXPECT_EQ(ParticleRecord::Count("sparks", ParticleEventKind::STOP), 1u);
}

TEST_F(ParticleFixture, StopKeepsOrClearsTheLiveParticles) {
  ps->Play(false);
  engine.RunFrames(2);
  // By default, stopping ends emission only. The system no longer plays but is still alive until
  // the last particle has lived its 0.5 s, which the 0.6 s run covers.
  ps->Stop(false);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 20);  // they fade out on their own
  EXPECT_TRUE(ps->IsAlive(false));
  engine.RunFor(0.6);
  EXPECT_FALSE(ps->IsAlive(false));

  ps->Play(false);
  ps->Stop(false, ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
  // Clearing acts at once: the burst that Play had just released is gone without a frame.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleEndTest, EndsByItselfAfterDurationAndLifetimeUnlessLooping) {
  struct Case {
    const char* what;
    bool loop;
    float rate;  // per second over the cycle
    float lifetime;
    double stillPlayingAt;
    double endedBy;  // < 0: never ends
  };
  // A system ends when its cycle is over and no particle is left. The burst alone gives the later
  // of duration and lifetime: 1 s for 0.5 s particles, 3 s for 3 s ones. Steady emission can
  // release a particle right at the end of the cycle, so there the two add up to 1.5 s.
  const Case cases[] = {
      {"particles gone early: the cycle still runs to its end", false, 0.0f, 0.5f, 0.95, 1.05},
      {"emission runs to the end of the cycle, then the last lifetime", false, 20.0f, 0.5f, 1.4, 1.55},
      {"lifetime longer than the cycle", false, 0.0f, 3.0f, 2.9, 3.05},
      {"a loop keeps going", true, 20.0f, 0.5f, 5.0, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    GameObject* go = CreateObject("fx");
    ParticleSystem* ps = Burst(go);
    ps->main.loop = c.loop;
    ps->main.startLifetime = c.lifetime;
    ps->emission.rateOverTime = c.rate;
    ps->Play();
    engine.RunFor(c.stillPlayingAt);
    EXPECT_TRUE(ps->isPlaying());
    if (c.endedBy < 0) {
      EXPECT_EQ(ParticleRecord::Count("fx", ParticleEventKind::END), 0u);
      continue;
    }
    // Runs just the remaining time, since the engine has already come as far as the first check.
    engine.RunFor(c.endedBy - c.stillPlayingAt);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ParticleRecord::Count("fx", ParticleEventKind::END), 1u);
  }
}

TEST(ParticleEndTest, StopActionRunsWhenTheEffectIsOver) {
  Engine engine;
  GameObject* a = CreateObject("disableMe");
  GameObject* b = CreateObject("destroyMe");
  Burst(a)->main.stopAction = ParticleStopAction::DISABLE;
  Burst(b)->main.stopAction = ParticleStopAction::DESTROY;
  // A plain pointer could not be tested once the object is destroyed. The Ref turns false instead.
  Ref<GameObject> bRef(b);
  a->GetComponent<ParticleSystem>()->Play();
  b->GetComponent<ParticleSystem>()->Play();
  // The particles died at 0.5 s, but the one-second cycle is still running, so neither action may
  // have happened yet.
  engine.RunFor(0.95);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(bRef);
  engine.RunFor(0.1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(bRef);
}

TEST(ParticleDeterminismTest, SameSeedSameParticles) {
  auto run = [](uint64_t seed) {
    EngineOptions o;
    o.randomSeed = seed;
    Engine engine(o);
    GameObject* go = CreateObject("fx");
    ParticleSystem* ps = Burst(go);
    ps->main.startSpeed = FloatRange(2.0f, 6.0f);
    // Even the shortest life outlasts the 0.3 s run, so all 20 particles are still there to
    // compare. The random speeds and lifetimes make the seed matter.
    ps->main.startLifetime = FloatRange(0.5f, 2.0f);
    ps->main.gravityModifier = 1.0f;
    ps->main.simulationSpace = ParticleSimulationSpace::WORLD;
    ps->Play();
    engine.RunFor(0.3);
    std::vector<glm::vec3> out;
    // Positions are copied out because the engine and its particles are gone when the lambda
    // returns.
    for (const Particle& p : ps->Particles()) out.push_back(p.position);
    return out;
  };
  const auto first = run(7);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first, run(7));
  EXPECT_NE(first, run(8));
  // Gravity pulled them down from a cone pointing along +z.
  for (const glm::vec3& p : first) EXPECT_GT(p.z, 0.0f);
}

TEST(ParticleEmissionTest, BurstsRepeatEachLoopAndTheCapHolds) {
  Engine engine;
  GameObject* go = CreateObject("fx");
  ParticleSystem* ps = Burst(go);
  ps->main.loop = true;
  // Longer than the whole test, so no particle dies and the count can only grow: 20 at time 0, 40
  // after time 1. The burst at time 2 would make 60, and the cap holds it at 50.
  ps->main.startLifetime = 10.0f;
  ps->main.maxParticles = 50;
  ps->Play();
  engine.RunFor(1.5);
  EXPECT_EQ(ps->particleCount(), 40);  // time 0 and time 1
  engine.RunFor(1.0);
  EXPECT_EQ(ps->particleCount(), 50);

  // Inactive systems refuse to play and say why.
  LogCapture cap;
  go->SetActive(false);
  ps->Play();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "cannot play"));
}

}  // namespace
