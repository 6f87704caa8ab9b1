/*
 * Follows a sound from its recipe to the audio device: clips are rendered to samples, events start
 * and stop voices in the mixer, and an engine's sources are heard through SDL. Rendered waves are
 * judged by measuring them, through zero crossings, peaks and correlation with single frequencies,
 * so no reference samples are kept. In the mixer tests time passes only as frames are mixed, which
 * makes voice lengths exact. Events name their clips, so clips are registered in the shared
 * AudioLibrary first and removed again afterwards.
 */
#include "frontend/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "frontend/ClipSynth.h"
#include "frontend/SdlAudioOutput.h"
#include "platform/Engine.h"
#include "platform/media/AudioLibrary.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSource.h"

namespace sph {
namespace {

// At 8000 samples a second a 0.1 s clip is 800 samples, and the highest frequency used, 2000 Hz,
// stays below the 4000 Hz that this rate can carry.
constexpr int RATE = 8000;

AudioClip Clip(const char* name, AudioClipKind kind, float length, float frequency = 440.0f) {
  AudioClip c;
  c.name = name;
  c.kind = kind;
  c.length = length;
  c.frequency = frequency;
  // Without fades a tone keeps its full level from end to end, so peaks can be compared directly
  // with the volume.
  c.attack = 0.0f;
  c.release = 0.0f;
  return c;
}

// Sign changes per second / 2 is the frequency of a clean sine.
float Frequency(const std::vector<float>& s, int rate) {
  int crossings = 0;
  // A sample of exactly 0 counts as not negative, so a wave that lands on zero is not counted
  // twice. For 440 Hz over 4000 samples there are about 440 changes, and 440 * 0.5 * 8000 / 4000 =
  // 440. The vector must not be empty, as its size is the divisor.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  return static_cast<float>(crossings) * 0.5f * static_cast<float>(rate) / static_cast<float>(s.size());
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0.0f;
  // The end is cut to the vector's size, so the default covers everything, and an empty range
  // gives 0.
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(ClipSynth, RecipesBecomeSamples) {
  const auto tone = ClipSynth::Render(Clip("t", AudioClipKind::TONE, 0.5f, 440.0f), RATE);
  EXPECT_EQ(tone.size(), static_cast<size_t>(RATE / 2));
  EXPECT_NEAR(Frequency(tone, RATE), 440.0f, 5.0f);
  EXPECT_NEAR(Peak(tone), 1.0f, 0.01f);
  // Pitch 2: an octave up and half as long (the eleven stair notes rise this way too).
  const auto up = ClipSynth::Render(Clip("t", AudioClipKind::TONE, 0.5f, 440.0f), RATE, 2.0f);
  EXPECT_EQ(up.size(), tone.size() / 2);
  EXPECT_NEAR(Frequency(up, RATE), 880.0f, 10.0f);

  AudioClip sweep = Clip("s", AudioClipKind::SWEEP, 1.0f, 200.0f);
  sweep.endFrequency = 1000.0f;
  const auto sw = ClipSynth::Render(sweep, RATE);
  // Each slice is a tenth of a second. A linear sweep from 200 to 1000 Hz would average 240 Hz in
  // the first and 960 Hz in the last, inside both bounds.
  const std::vector<float> head(sw.begin(), sw.begin() + RATE / 10), tail(sw.end() - RATE / 10, sw.end());
  EXPECT_LT(Frequency(head, RATE), 300.0f);
  EXPECT_GT(Frequency(tail, RATE), 900.0f);

  AudioClip soft = Clip("n", AudioClipKind::NOISE, 0.5f, 2000.0f);
  soft.gain = 0.5f;
  soft.attack = 0.1f;
  soft.release = 0.1f;
  const auto noise = ClipSynth::Render(soft, RATE);
  EXPECT_EQ(noise, ClipSynth::Render(soft, RATE)) << "the same clip sounds the same";
  EXPECT_LE(Peak(noise), 0.5f);
  // Samples 1600 to 2400 are 0.2 to 0.3 s, clear of the 0.1 s fades at both ends of the
  // half-second clip. Eight samples into a linear fade of 800 the level would be 0.5 * 8 / 800 =
  // 0.005, well under the 0.02 allowed below.
  EXPECT_GT(Peak(noise, RATE / 5, RATE * 3 / 10), 0.1f);
  EXPECT_LT(Peak(noise, 0, 8), 0.02f) << "fades in";
  EXPECT_LT(Peak(noise, noise.size() - 8), 0.02f) << "fades out";

  // A chord holds the root, its major third and its fifth, and not what lies between.
  const auto chord = ClipSynth::Render(Clip("c", AudioClipKind::CHORD, 1.0f, 400.0f), RATE);
  // Correlates the chord with a cosine and a sine of frequency f, so the phase does not matter. A
  // sine of amplitude A at f gives A / 2. Over the one-second clip the probed frequencies all fit
  // whole periods, so the other notes cancel out.
  auto level = [&](double f) {
    double re = 0, im = 0;
    for (size_t i = 0; i < chord.size(); ++i) {
      re += chord[i] * std::cos(6.283185307 * f * static_cast<double>(i) / RATE);
      im += chord[i] * std::sin(6.283185307 * f * static_cast<double>(i) / RATE);
    }
    return std::sqrt(re * re + im * im) / static_cast<double>(chord.size());
  };
  for (double f : {400.0, 500.0, 600.0}) EXPECT_GT(level(f), 0.1) << f;
  EXPECT_LT(level(450.0), 0.01);
  EXPECT_EQ(Peak(ClipSynth::Render(Clip("q", AudioClipKind::SILENCE, 0.2f), RATE)), 0.0f);
}

TEST(ClipSynth, BadRecipesMakeNothing) {
  EXPECT_TRUE(ClipSynth::Render(Clip("z", AudioClipKind::TONE, 0.0f), RATE).empty());
  EXPECT_TRUE(ClipSynth::Render(Clip("z", AudioClipKind::TONE, NAN), RATE).empty());
  EXPECT_TRUE(ClipSynth::Render(Clip("z", AudioClipKind::TONE, 1.0f, INFINITY), RATE).empty());
  EXPECT_TRUE(ClipSynth::Render(Clip("z", AudioClipKind::TONE, 1.0f), 0).empty());
  // An overlong clip is cut to MAX_SECONDS, not refused like the recipes above.
  EXPECT_EQ(ClipSynth::Render(Clip("z", AudioClipKind::TONE, 1e9f), RATE).size(),
            static_cast<size_t>(ClipSynth::MAX_SECONDS * RATE));
}

class AudioMixerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioLibrary::Register(Clip("beep", AudioClipKind::TONE, 0.1f, 500.0f));
    AudioLibrary::Register(Clip("hum", AudioClipKind::TONE, 0.05f, 300.0f));
  }
  void TearDown() override {
    AudioLibrary::Remove("beep");
    AudioLibrary::Remove("hum");
  }
  static AudioEvent Event(AudioEventKind kind, uint64_t source, const char* clip, float volume = 1.0f) {
    AudioEvent e;
    e.kind = kind;
    e.sourceId = source;
    e.clip = clip;
    e.volume = volume;
    return e;
  }
  std::vector<float> Run(int frames) {
    // One float per frame. Mixing also moves the voices on, so Run(200) is 25 ms of playing time.
    std::vector<float> out(static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
  }
  AudioMixer mixer{RATE};
};

TEST_F(AudioMixerFixture, EventsStartStopAndHoldVoices) {
  mixer.Handle(Event(AudioEventKind::PLAY, 1, "beep", 0.5f));
  mixer.Handle(Event(AudioEventKind::PLAY, 1, "beep", 0.5f));  // a restart, not a second voice
  mixer.Handle(Event(AudioEventKind::ONESHOT, 1, "hum"));
  mixer.Handle(Event(AudioEventKind::ONESHOT, 2, "unknown"));
  AudioEvent muted = Event(AudioEventKind::ONESHOT, 3, "beep");
  muted.mute = true;
  mixer.Handle(muted);
  // The restarted beep and the hum make two; the unknown clip and the muted one add no voice.
  EXPECT_EQ(mixer.voiceCount(), 2u);
  EXPECT_GT(Peak(Run(200)), 0.5f) << "both voices sum";

  mixer.Handle(Event(AudioEventKind::PAUSE, 1, "beep"));
  // These 800 frames outlast the 400 of the hum. The beep was paused 200 frames into its 800 and
  // would have run out too if the pause had not held its place.
  Run(RATE / 10);  // the one-shot ends; the paused clip holds
  EXPECT_EQ(mixer.voiceCount(), 1u);
  mixer.Handle(Event(AudioEventKind::UNPAUSE, 1, "beep"));
  const auto resumed = Run(200);
  EXPECT_NEAR(Peak(resumed), 0.5f, 0.02f) << "the source's volume";
  mixer.Handle(Event(AudioEventKind::STOP, 1, "beep"));
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(Peak(Run(100)), 0.0f);
}

TEST_F(AudioMixerFixture, LoopsMasterVolumeAndPause) {
  AudioEvent loop = Event(AudioEventKind::PLAY, 7, "hum");
  loop.loop = true;
  mixer.Handle(loop);
  Run(RATE);  // far past the clip's length
  EXPECT_EQ(mixer.voiceCount(), 1u);
  mixer.SetMaster(0.25f, false);
  EXPECT_NEAR(Peak(Run(400)), 0.25f, 0.02f);
  mixer.SetMaster(1.0f, true);
  EXPECT_EQ(Peak(Run(400)), 0.0f);
  // Only the volume is ignored: the false still lifts the pause, so the loop is heard again at
  // 1.0.
  mixer.SetMaster(NAN, false);  // ignored: the last good volume stays
  EXPECT_NEAR(Peak(Run(400)), 1.0f, 0.05f);
  // Forty sources besides the looping one, so the count reaches the cap and stays there.
  for (int i = 0; i < 40; ++i) mixer.Handle(Event(AudioEventKind::ONESHOT, 100 + i, "beep"));
  EXPECT_EQ(mixer.voiceCount(), AudioMixer::MAX_VOICES);
  EXPECT_LE(Peak(Run(400)), 1.0f) << "many voices are limited, not wrapped";
}

// Through the engine's audio record and SDL's dummy driver (no sound card needed).
TEST(SdlAudioOutput, HearsTheEnginesSources) {
  // Must be set before the output is created, since SDL picks its driver when audio starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine engine;
  // Five seconds long, so the voice cannot play to its end before it is counted.
  AudioLibrary::Register(Clip("upgrade", AudioClipKind::TONE, 5.0f));
  SdlAudioOutput output;
  // Played while the device may still be opening: kept, and heard once it is.
  GameObject* go = engine.CreateObject("Sound");
  auto* source = go->AddComponent<AudioSource>();
  ASSERT_TRUE(source->SetClip("upgrade"));
  source->Play();
  ASSERT_TRUE(output.isOpen()) << output.error();
  EXPECT_EQ(output.voiceCount(), 1u);
  source->Stop();
  EXPECT_EQ(output.voiceCount(), 0u);
  source->mute = true;
  source->Play();
  EXPECT_EQ(output.voiceCount(), 0u) << "a muted source is silent";
  AudioLibrary::Remove("upgrade");
}

}  // namespace
}  // namespace sph
