#pragma once
// A sound asset: a name and a length, plus the recipe the front end's
// synthesiser uses to make it audible. The headless game only needs the
// length (it decides how long a source stays playing); the recipe is data.
#include <string>

namespace sph {

// How the synthesiser makes the clip's samples.
enum class AudioClipKind {
  SILENCE,  // nothing audible; length only
  TONE,     // a sine at `frequency`
  SWEEP,    // a sine gliding from `frequency` to `endFrequency`
  NOISE,    // white noise, low-passed at `frequency` (0: unfiltered)
  CHORD,    // `frequency` with its major third and fifth
};

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds at pitch 1; 0 is a valid click that ends on the next frame
  AudioClipKind kind = AudioClipKind::SILENCE;
  float frequency = 440.0f;     // Hz
  float endFrequency = 440.0f;  // Hz, SWEEP only
  float gain = 1.0f;            // 0..1, the clip's own loudness before the source volume
  float attack = 0.005f;        // seconds of fade-in
  float release = 0.05f;        // seconds of fade-out at the end
};

}  // namespace sph
