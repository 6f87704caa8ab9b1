/*
 * Exercises the sound manager against recorded audio events instead of audible output. Each test
 * builds a manager with one named source per sound, calls its play methods and counts the PLAY and
 * STOP entries filed under the clip names. The saved isAudioOpen switch is set before a manager is
 * created, because it is read at creation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioRecord.h"
#include "platform/media/AudioSource.h"
#include "runner/SoundManager.h"

using sph::AudioEventKind;
using sph::AudioRecord;

namespace {

// Each source sits on its own child object named after its clip, and that clip name is the key the
// tests later count events by.
sph::AudioSource* Source(sph::GameObject* owner, const std::string& clip) {
  auto* child = sph::CreateObject(clip, owner->transform());
  auto* s = child->AddComponent<sph::AudioSource>();
  s->clip = sph::AudioLibrary::Register({clip, 1.0f});
  return s;
}

// A sound manager object as a scene carries it, one source per sound.
SoundManager* MakeSoundManager(const std::string& name = "SoundManager") {
  auto* o = sph::CreateObject(name);
  auto* sm = o->AddComponent<SoundManager>();
  sm->endAudio = Source(o, "end");
  sm->waterAudio = Source(o, "water");
  sm->failAudio = Source(o, "fail");
  sm->hitAudio = Source(o, "hit");
  sm->obstacleAudio = Source(o, "obstacle");
  sm->upgradeAudio = Source(o, "upgrade");
  sm->tapAudio = Source(o, "tap");
  // Fills indices 0 to 10, so 11 is the first step out of range; PlayEndStep(3) is expected to
  // play the clip "step3".
  for (int i = 0; i < 11; ++i) sm->musicAudio.push_back(Source(o, "step" + std::to_string(i)));
  return sm;
}

struct SoundFixture : ::testing::Test {
  SoundFixture() {
    sph::Log::SetEcho(false);
    sph::Prefs::OpenInMemory();
  }
  sph::Engine engine;
};

TEST_F(SoundFixture, ALaterSceneKeepsTheFirstManagerAndItsSwitch) {
  engine.RegisterScene("MainScene", [](sph::Engine&) { MakeSoundManager("SceneCopy"); });
  sph::Prefs::SetInt("isAudioOpen", 0);
  SoundManager* first = MakeSoundManager();
  // No frame has run yet, so the switch must already have been read while the component was being
  // added.
  ASSERT_FALSE(first->soundOn);

  sph::Prefs::SetInt("isAudioOpen", 1);  // the copy would read "on"
  engine.LoadSceneNow("MainScene");
  engine.Frame(0.02);

  ASSERT_EQ(SoundManager::Instance.Get(), first);
  EXPECT_FALSE(first->soundOn);
  // The copy's whole object has to go, not just its component, and one frame after the load is
  // enough for that.
  EXPECT_EQ(engine.Find("SceneCopy"), nullptr);
  EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SoundFixture, ShortSoundsRestartLongOnesJustStart) {
  SoundManager* sm = MakeSoundManager();
  engine.Frame(0.02);
  struct Case {
    const char* clip;
    std::function<void()> play;
    size_t stopsBetween;  // a short sound cuts itself off before it starts again
  };
  const Case cases[] = {
      {"hit", [sm] { sm->PlayHit(); }, 1},         {"obstacle", [sm] { sm->PlayObstacle(); }, 1},
      {"upgrade", [sm] { sm->PlayUpgrade(); }, 1}, {"tap", [sm] { sm->PlayTap(); }, 1},
      {"end", [sm] { sm->PlayEnd(); }, 0},         {"water", [sm] { sm->PlayWater(); }, 0},
      {"fail", [sm] { sm->PlayFail(); }, 0},       {"step3", [sm] { sm->PlayEndStep(3); }, 0},
  };
  for (const auto& c : cases) {
    // Starts each case from an empty record, so the counts cover just its own two calls.
    AudioRecord::Clear();
    c.play();
    engine.Frame(0.02);
    c.play();
    EXPECT_EQ(AudioRecord::Count(c.clip, AudioEventKind::PLAY), 2u) << c.clip;
    // One stop across two plays means that the first call, with nothing playing yet, records none.
    EXPECT_EQ(AudioRecord::Count(c.clip, AudioEventKind::STOP), c.stopsBetween) << c.clip;
  }
}

TEST_F(SoundFixture, NothingPlaysWithSoundOff) {
  sph::Prefs::SetInt("isAudioOpen", 0);
  SoundManager* sm = MakeSoundManager();
  engine.Frame(0.02);
  sm->PlayHit();
  sm->PlayEnd();
  sm->PlayEndStep(0);
  sm->PlayUpgrade();
  EXPECT_TRUE(AudioRecord::Entries().empty());
}

TEST_F(SoundFixture, ResetMusicStopsOnlyTheFinishMusicThatPlays) {
  SoundManager* sm = MakeSoundManager();
  engine.Frame(0.02);
  // Nothing is playing yet, so this call must not record a stop; the same call after PlayEnd must
  // record exactly one.
  sm->ResetMusic();
  EXPECT_EQ(AudioRecord::Count("end", AudioEventKind::STOP), 0u);
  sm->PlayEnd();
  sm->PlayWater();
  engine.Frame(0.02);
  sm->ResetMusic();
  EXPECT_EQ(AudioRecord::Count("end", AudioEventKind::STOP), 1u);
  EXPECT_TRUE(sm->waterAudio->isPlaying());
}

TEST_F(SoundFixture, AStepBeyondTheTablePlaysNothing) {
  SoundManager* sm = MakeSoundManager();
  engine.Frame(0.02);
  // One past the last index, then a negative one: both must be ignored rather than used to index
  // the table.
  sm->PlayEndStep(11);
  sm->PlayEndStep(-1);
  EXPECT_TRUE(AudioRecord::Entries().empty());
}

}  // namespace
