// Sequence timing: where appended, joined and inserted tweens run, when
// callbacks fire, loops of the whole sequence, and building mistakes.
// Frames are 0.1 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/tween/Tweens.h"

using namespace sph;

namespace {

constexpr double FRAME = 0.1;

struct Sequences : ::testing::Test {
  Engine engine;
  std::vector<std::string> events;
  Sequences() { Log::SetEcho(false); }
  ~Sequences() override { Log::SetEcho(true); }

  Transform* Make() { return CreateObject("t")->transform(); }
  void Frames(int n) { engine.RunFrames(n, FRAME); }
  // A linear 0 → 1 move of x, logging "name" when it ends.
  TweenPtr Move(Transform* t, float seconds, const char* name) {
    return Tweens::DOMoveX(t, 1.0f, seconds)->SetEase(Ease::Linear)->OnComplete([this, name] {
      events.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(Time::time() * 10 + 0.5)));
    });
  }
  auto Mark(const char* name) {
    return [this, name] {
      events.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(Time::time() * 10 + 0.5)));
    };
  }
};

TEST_F(Sequences, AppendJoinInsertIntervalsAndCallbacksRunInTimeOrder) {
  Transform *a = Make(), *b = Make(), *c = Make(), *d = Make();
  SequencePtr s = Tweens::Sequence()
                      ->PrependInterval(0.5f)  // half a second of nothing first
                      ->Append(Move(a, 1.0f, "a"))
                      ->Append(Move(b, 1.0f, "b"))
                      ->Join(Move(c, 0.5f, "c"))
                      ->Insert(0.2f, Move(d, 0.2f, "d"))
                      ->AppendInterval(0.5f)
                      ->AppendCallback(Mark("callback"))
                      ->PrependInterval(0.3f)
                      ->OnComplete(Mark("sequence"));
  // Times in tenths: a 0.8–1.8, b 1.8–2.8, c 1.8–2.3, d 0.5–0.7, callback 3.3.
  EXPECT_NEAR(s->Duration(), 3.3f, 1e-5f);
  EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the parts play inside the sequence only
  Frames(13);
  EXPECT_NEAR(a->Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(b->Position().x, 0.0f);
  Frames(10);
  EXPECT_NEAR(b->Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(c->Position().x, 1.0f);
  Frames(12);
  EXPECT_EQ(events, (std::vector<std::string>{"d@7", "a@18", "c@23", "b@28", "callback@33", "sequence@33"}));
  EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequences, AOneStepCounterWithTheDefaultEaseAndACompletion) {
  int label = 0, callbacks = 0;
  Tweens::Sequence()
      ->Append(Tweens::DOCounter(1200, 1300, 2.0f, [&](float v) { label = static_cast<int>(v); }))
      ->OnComplete([&] {
        EXPECT_EQ(label, 1300);
        ++callbacks;
      });
  Frames(10);
  EXPECT_EQ(label, 1275);  // out-quad halfway: three quarters of the way
  Frames(15);
  EXPECT_EQ(label, 1300);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(Sequences, LoopsReplayTheWholeSequence) {
  Transform* t = Make();
  int steps = 0, cues = 0;
  Tweens::Sequence()
      ->Append(Tweens::DOMoveX(t, 1.0f, 1.0f)->SetEase(Ease::Linear))
      ->Append(Tweens::DOMoveX(t, 3.0f, 1.0f)->SetEase(Ease::Linear))
      ->InsertCallback(0.5f, [&] { ++cues; })
      ->SetLoops(2, LoopType::Restart)
      ->OnStepComplete([&] { ++steps; });
  Frames(25);  // half way through the first part of the second loop
  EXPECT_NEAR(t->Position().x, 0.5f, 1e-4f);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(cues, 2);
  Frames(15);
  EXPECT_EQ(t->Position().x, 3.0f);
  EXPECT_EQ(steps, 2);

  // Yoyo plays it back: the second part first, to the start.
  Transform* u = Make();
  Tweens::Sequence()
      ->Append(Tweens::DOMoveX(u, 1.0f, 1.0f)->SetEase(Ease::Linear))
      ->Append(Tweens::DOMoveX(u, 3.0f, 1.0f)->SetEase(Ease::Linear))
      ->SetLoops(2, LoopType::Yoyo);
  Frames(25);
  EXPECT_NEAR(u->Position().x, 2.0f, 1e-4f);
  Frames(10);
  EXPECT_NEAR(u->Position().x, 0.5f, 1e-4f);
  Frames(5);
  EXPECT_EQ(u->Position().x, 0.0f);
}

TEST_F(Sequences, APartWhoseTargetDiesIsSkippedAndTheSequenceGoesOn) {
  Transform* gone = Make();
  Transform* stays = Make();
  int parts = 0, done = 0;
  Tweens::Sequence()
      ->Append(Tweens::DOMoveX(gone, 1.0f, 1.0f)->OnComplete([&] { ++parts; }))
      ->Join(Tweens::DOShakeScale(stays, 1.0f)->OnComplete([&] { ++parts; }))
      ->OnComplete([&] { ++done; });
  Frames(3);
  DestroyImmediate(gone->gameObject());
  Frames(10);
  EXPECT_EQ(parts, 1);  // the shake's own completion still runs
  EXPECT_EQ(done, 1);
  EXPECT_EQ(stays->LocalScale(), glm::vec3(1.0f));
}

TEST_F(Sequences, BuildingMistakesAreReportedAndIgnored) {
  LogCapture log;
  Transform* t = Make();
  TweenPtr part = Tweens::DOMoveX(t, 1.0f, 1.0f);
  SequencePtr first = Tweens::Sequence()->Append(part);
  SequencePtr second = Tweens::Sequence()->Append(part)->Append(nullptr);
  second->Append(second);
  EXPECT_EQ(second->ChildCount(), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "already belongs"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no tween"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "itself"));

  // An endless part plays once; a started sequence cannot be changed.
  SequencePtr endless = Tweens::Sequence()->Append(Tweens::DOMoveY(t, 1.0f, 1.0f)->SetLoops(-1));
  EXPECT_EQ(endless->Duration(), 1.0f);
  Frames(1);
  first->AppendInterval(5.0f);
  EXPECT_EQ(first->Duration(), 1.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "before it starts"));
}

}  // namespace
