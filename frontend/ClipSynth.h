#pragma once
// Makes a clip's samples from its recipe (kind, frequency, length, gain,
// attack and release): mono floats in -1..1 at a sample rate. Pitch plays
// the recipe faster or slower, as a device would: frequencies × pitch, length
// ÷ pitch. Noise is seeded from the clip's name, so a clip sounds the same
// every time it is made.
#include <vector>

#include "platform/media/AudioClip.h"

namespace sph {

class ClipSynth {
 public:
  // Longer recipes are cut here; a looping voice repeats what was made.
  static constexpr float MAX_SECONDS = 20.0f;

  // Empty for a zero-length clip, a non-positive rate, or a non-finite recipe.
  static std::vector<float> Render(const AudioClip& clip, int sampleRate, float pitch = 1.0f);
};

}  // namespace sph
