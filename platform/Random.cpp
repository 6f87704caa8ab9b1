/*
 * Produces repeatable random numbers. A seed is expanded into four state words, and each draw
 * returns a 64-bit value and advances them. The static calls forward to the current engine's
 * generator, or to one shared fallback without an engine, so seeding reaches only the generator
 * current at that moment.
 */
#include "platform/Random.h"

#include "platform/Engine.h"

namespace sph {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x by reference, so the four words differ and cannot all be zero, a state
  // that would yield zeros forever.
  for (auto& s : s_) s = SplitMix(x);
}

uint64_t RandomGenerator::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float RandomGenerator::Range(float min, float max) {
  // 24 random bits over [0, 1] inclusive, like the engine's float range.
  float u = static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * u;
}

int RandomGenerator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened before subtracting because the span can exceed int: -2147483648 to 2147483647 gives
  // 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

RandomGenerator& Random::Generator() {
  if (Engine* e = Engine::CurrentOrNull()) return e->Rng();
  static RandomGenerator fallback(12345);
  return fallback;
}

void Random::InitState(uint64_t seed) { Generator().Seed(seed); }
float Random::value() { return Generator().Range(0.0f, 1.0f); }
float Random::Range(float min, float max) { return Generator().Range(min, max); }
int Random::Range(int min, int maxExclusive) { return Generator().Range(min, maxExclusive); }

}  // namespace sph
