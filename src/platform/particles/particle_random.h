#pragma once

#include <cstdint>

namespace Engine {

/// A small random source that each particle system keeps, so that a seed gives the same particles on every run.
class ParticleRandom {
 public:
  explicit ParticleRandom(uint32_t seed = 1) { Seed(seed); }

  void Seed(uint32_t seed) { state_ = uint64_t{seed} * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }
  uint32_t Next() {
    // Permuted congruential steps: cheap, and good enough to look random on screen.
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto shifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    const auto turn = static_cast<uint32_t>(old >> 59);
    return (shifted >> turn) | (shifted << ((32 - turn) & 31));
  }
  /// From 0 up to 1.
  float Value() { return static_cast<float>(Next() >> 8) * 0x1p-24f; }
  float Range(float from, float to) { return from + (to - from) * Value(); }

 private:
  uint64_t state_ = 0;
};

}  // namespace Engine
