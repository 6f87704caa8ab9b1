#pragma once
// The platform's seeded random numbers. Game code draws from Random::… so a
// headless run with the same seed is identical; nothing calls rand().
#include <cstdint>

namespace sph {

// xoshiro256** seeded by splitmix64: small, fast, and the same on every
// compiler (unlike the standard distributions).
class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Uniform in [0, 1).
  double NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [min, max] for floats.
  float Range(float min, float max);
  // Uniform in [min, maxExclusive) for integers; min when the range is empty.
  int Range(int min, int maxExclusive);

 private:
  uint64_t s_[4];
};

class Random {
 public:
  static void InitState(uint64_t seed);
  static float value();  // [0, 1]
  static float Range(float min, float max);
  static int Range(int min, int maxExclusive);
  static RandomGenerator& Generator();  // the current engine's, or a process-wide fallback
};

}  // namespace sph
