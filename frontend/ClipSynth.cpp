#include "frontend/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sph {
namespace {

constexpr double TAU = 6.283185307179586;

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

std::vector<float> ClipSynth::Render(const AudioClip& clip, int sampleRate, float pitch) {
  std::vector<float> out;
  pitch = std::abs(pitch);
  if (sampleRate <= 0 || !Finite(clip.length) || !Finite(clip.frequency) || !Finite(clip.endFrequency) ||
      !Finite(clip.gain) || !Finite(pitch) || pitch < 1e-3f)
    return out;
  const double seconds = std::min(static_cast<double>(clip.length) / pitch, static_cast<double>(MAX_SECONDS));
  const auto n = static_cast<size_t>(std::max(0.0, std::floor(seconds * sampleRate)));
  if (n == 0) return out;
  out.assign(n, 0.0f);
  if (clip.kind == AudioClipKind::SILENCE) return out;

  const double rate = sampleRate, f0 = std::max(0.0f, clip.frequency) * pitch,
               f1 = std::max(0.0f, clip.endFrequency) * pitch;
  const float gain = std::clamp(clip.gain, 0.0f, 1.0f);
  uint32_t seed = 2166136261u;
  for (unsigned char c : clip.name) seed = (seed ^ c) * 16777619u;
  seed |= 1u;
  // One-pole low-pass for noise: coefficient from the cut-off frequency.
  const double lowPass = f0 > 0.0 ? 1.0 - std::exp(-TAU * std::min(f0, rate * 0.45) / rate) : 1.0;
  // Filtered noise loses loudness with the cut-off; bring it back to a steady level.
  const double noiseLevel = 0.35 / std::sqrt(lowPass / (2.0 - lowPass) / 3.0);
  double phase = 0.0, filtered = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    double s = 0.0;
    switch (clip.kind) {
      case AudioClipKind::TONE: s = std::sin(TAU * f0 * t); break;
      case AudioClipKind::SWEEP: {
        // Integrate the gliding frequency so the pitch moves without clicks.
        const double f = f0 + (f1 - f0) * (static_cast<double>(i) / static_cast<double>(n));
        phase += TAU * f / rate;
        s = std::sin(phase);
        break;
      }
      case AudioClipKind::NOISE: {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const double white = static_cast<double>(seed) / 2147483648.0 - 1.0;
        filtered += lowPass * (white - filtered);
        s = filtered * noiseLevel;
        break;
      }
      case AudioClipKind::CHORD:
        // Root, major third and fifth, equal parts.
        s = (std::sin(TAU * f0 * t) + std::sin(TAU * f0 * 1.25 * t) + std::sin(TAU * f0 * 1.5 * t)) / 3.0;
        break;
      case AudioClipKind::SILENCE: break;
    }
    // Linear fade in over `attack` and out over `release`, so no clip clicks.
    const double attack = std::max(0.0f, Finite(clip.attack) ? clip.attack : 0.0f) / pitch;
    const double release = std::max(0.0f, Finite(clip.release) ? clip.release : 0.0f) / pitch;
    const double left = seconds - t;
    double env = 1.0;
    if (attack > 0.0 && t < attack) env = std::min(env, t / attack);
    if (release > 0.0 && left < release) env = std::min(env, left / release);
    out[i] = static_cast<float>(std::clamp(s * env * gain, -1.0, 1.0));
  }
  return out;
}

}  // namespace sph
