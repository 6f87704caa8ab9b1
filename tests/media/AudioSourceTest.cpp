// Audio sources against the record: starts, restarts, stops, the play head
// on real time, and the listener's hold.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioRecord.h"
#include "platform/media/AudioSource.h"

using namespace sph;

namespace {

struct AudioFixture : ::testing::Test {
  Engine engine;
  GameObject* go = CreateObject("SoundManager");
  AudioSource* src = nullptr;

  void SetUp() override {
    // One second long, so the times in the tests below read directly as parts of the clip.
    AudioLibrary::Register({"upgrade", 1.0f, AudioClipKind::TONE, 880.0f});
    src = go->AddComponent<AudioSource>();
    src->SetClip("upgrade");
    engine.RunFrames(1);
  }
  // Clips are registered through static calls, not on the fixture, so they are removed here rather
  // than left for the next test.
  void TearDown() override { AudioLibrary::Clear(); }

  // Reduces the record to its kinds in order, so a test can compare a whole sequence at once and
  // also catch entries that should not be there.
  std::vector<AudioEventKind> Kinds() const {
    std::vector<AudioEventKind> out;
    for (const auto& e : AudioRecord::Entries()) out.push_back(e.kind);
    return out;
  }
};

TEST_F(AudioFixture, RestartingWhilePlayingRecordsStopThenPlay) {
  // The sound manager's pattern: stop the source if it plays, then play it.
  auto restart = [&] {
    if (src->isPlaying()) src->Stop();
    src->Play();
  };
  // The source is still silent here, so this records a play alone. The second call, three frames
  // into the clip, adds the stop and the next play.
  restart();
  engine.RunFrames(3);
  restart();
  EXPECT_EQ(AudioRecord::Count("upgrade", AudioEventKind::PLAY), 2u);
  EXPECT_EQ(AudioRecord::CountForSource("SoundManager", "upgrade", AudioEventKind::PLAY), 2u);
  using K = AudioEventKind;
  EXPECT_EQ(Kinds(), (std::vector<K>{K::PLAY, K::STOP, K::PLAY}));
  EXPECT_FLOAT_EQ(src->time(), 0.0f);  // the second play started over

  // Stop on a silent source tells nobody anything.
  engine.RunFor(1.1);
  ASSERT_FALSE(src->isPlaying());
  src->Stop();
  // Still the three entries from before: neither the clip running out by itself nor the Stop after
  // it was recorded.
  EXPECT_EQ(AudioRecord::Entries().size(), 3u);
}

TEST_F(AudioFixture, PlayHeadRunsOnRealTimeAndEndsAfterTheLength) {
  struct Case {
    const char* what;
    bool loop;
    float pitch;
    float timeScale;
    double after;  // real seconds since Play
    bool playing;
  };
  // The real playing time is the clip length divided by the size of the pitch. For the one-second
  // clip, pitch 2 and -2 both end at 0.5 s, so 0.55 is silent, and pitch 0.5 lasts 2 s, so 1.9
  // still sounds. The time scale has no part in it.
  const Case cases[] = {
      {"just before the end", false, 1.0f, 1.0f, 0.95, true},
      {"just after the end", false, 1.0f, 1.0f, 1.05, false},
      {"a loop never ends", true, 1.0f, 1.0f, 3.5, true},
      {"a paused game does not hold it", false, 1.0f, 0.0f, 1.05, false},
      {"double pitch halves it", false, 2.0f, 1.0f, 0.55, false},
      {"half pitch doubles it", false, 0.5f, 1.0f, 1.9, true},
      {"negative pitch runs at its size", false, -2.0f, 1.0f, 0.55, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    src->loop = c.loop;
    src->pitch = c.pitch;
    Time::SetTimeScale(c.timeScale);
    src->Play();
    engine.RunFor(c.after);
    EXPECT_EQ(src->isPlaying(), c.playing);
    src->Stop();
  }
  // The scale is global to the engine's clock, so it is put back after the case that set it to 0.
  Time::SetTimeScale(1.0f);
}

TEST_F(AudioFixture, LoopTimeWrapsAndPauseHoldsIt) {
  src->loop = true;
  src->Play();
  engine.RunFor(1.25);
  // 1.25 s into a one-second loop is 0.25 s into its second pass. The two-second pause below must
  // leave this value where it is.
  EXPECT_NEAR(src->time(), 0.25f, 0.02f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  engine.RunFor(2.0);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25f, 0.02f);

  // The listener's hold freezes the play head as well, but the source itself is not paused, so the
  // sequence at the end has no entry for it. Released, the head goes on from 0.25 to 0.75.
  AudioListener::SetPause(true);
  engine.RunFor(0.5);
  EXPECT_NEAR(src->time(), 0.25f, 0.02f);
  AudioListener::SetPause(false);
  engine.RunFor(0.5);
  EXPECT_NEAR(src->time(), 0.75f, 0.02f);
  using K = AudioEventKind;
  EXPECT_EQ(Kinds(), (std::vector<K>{K::PLAY, K::PAUSE, K::UNPAUSE}));
}

TEST_F(AudioFixture, OneShotsSoundOnTopAndStopWithTheSource) {
  auto click = AudioLibrary::Register({"tap", 0.2f});
  src->PlayOneShot(click, 0.5f);
  // The source's own clip was not started: one sounding one-shot is enough to count as playing,
  // until its 0.2 s are over.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(AudioRecord::Entries().back().volume, 0.5f);
  engine.RunFor(0.25);
  EXPECT_FALSE(src->isPlaying());

  src->Play();
  src->PlayOneShot(click);
  src->PlayOneShot(click);
  // The same clip twice gives two voices, since a one-shot does not replace the one before it. The
  // total of 3 below includes the single shot from the start of the test.
  EXPECT_EQ(src->ActiveOneShots(), 2);
  EXPECT_EQ(AudioRecord::Starts("tap"), 3u);
  src->Stop();
  EXPECT_EQ(src->ActiveOneShots(), 0);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, GoingInactiveSilencesAndTellsTheListeners) {
  std::vector<AudioEvent> heard;
  int handle = AudioRecord::Subscribe([&](const AudioEvent& e) { heard.push_back(e); });
  src->Play();
  // The stop is reported during this call, with no frame in between, and carries the same source
  // id as the play.
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].kind, AudioEventKind::STOP);
  EXPECT_EQ(heard[1].sourceId, heard[0].sourceId);

  // Inactive sources refuse to play, say so, and record nothing.
  LogCapture cap;
  src->Play();
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "cannot play"));
  EXPECT_EQ(AudioRecord::Entries().size(), 2u);

  // Unsubscribing ends the calls to the listener while the record keeps growing: the play below
  // brings it to 3 entries, but the list stays at 2.
  AudioRecord::Unsubscribe(handle);
  go->SetActive(true);
  src->Play();
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(AudioRecord::Entries().size(), 3u);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenActivated) {
  GameObject* music = CreateObject("music");
  // Switched off before the source is added, so that the clip and the flag can be set before the
  // object first becomes active.
  music->SetActive(false);
  auto* s = music->AddComponent<AudioSource>();
  s->clip = AudioLibrary::Get("upgrade");
  s->playOnAwake = true;
  music->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(AudioRecord::CountForSource("music", "upgrade", AudioEventKind::PLAY), 1u);
}

TEST(AudioLibraryTest, RefusesClipsItCouldNotPlay) {
  LogCapture cap;
  EXPECT_EQ(AudioLibrary::Register({"", 1.0f}), nullptr);
  EXPECT_EQ(AudioLibrary::Register({"neg", -0.1f}), nullptr);
  EXPECT_EQ(AudioLibrary::Register({"nan", std::nanf("")}), nullptr);
  EXPECT_EQ(cap.Count("AudioLibrary"), 3u);
  // Each refusal returns null, logs one line and leaves nothing behind under the name.
  EXPECT_FALSE(AudioLibrary::Has("neg"));

  Engine engine;
  auto* s = CreateObject("a")->AddComponent<AudioSource>();
  // A failed lookup leaves the source without a clip, so the Play that follows has nothing to
  // start and records nothing.
  EXPECT_FALSE(s->SetClip("missing"));
  s->Play();
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no clip named 'missing'"));
  EXPECT_TRUE(AudioRecord::Entries().empty());
}

}  // namespace
