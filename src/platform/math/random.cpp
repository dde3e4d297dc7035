/*
 * Draws numbers, points and identifiers. Everything but the identifiers comes from one shared
 * generator, so a seed repeats a result only if the same calls follow in the same order.
 */
#include "platform/math/random.h"

#include <random>

namespace Engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

template <class V>
V InsideUnitBall() {
  // Points of the surrounding cube that miss the ball are thrown away and redrawn, which keeps the
  // spread even. The number of draws therefore varies from call to call.
  V point;
  do {
    for (int axis = 0; axis < kAxisCount<V>; ++axis) point[axis] = Random::Range(-1.f, 1.f);
  } while (SquaredLength(point) > 1);
  return point;
}

}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding never
// yields 1.
float Random::Value() { return static_cast<float>(Generator()() >> 8) * 0x1p-24f; }

float Random::Range(float from, float to) { return Math::LerpUnclamped(from, to, Value()); }

int Random::Range(int from, int to) {
  if (from == to) return from;
  using Uniform = std::uniform_int_distribution<int>;
  // The distribution includes both of its ends, hence the shift by one: Range(2, 5) draws 2 to 4
  // and Range(5, 2) draws 3 to 5.
  return (from < to ? Uniform(from, to - 1) : Uniform(to + 1, from))(Generator());
}

Vector3 Random::InsideUnitSphere() { return InsideUnitBall<Vector3>(); }

std::string Random::Guid() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string text = "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx";
  for (char& c : text) {
    if (c == 'x') c = kDigits[device() % 16];
    // The digit here is one of 8, 9, a or b, the variant mark of a random UUID.
    if (c == 'v') c = kDigits[8 + device() % 4];
  }
  return text;
}

}  // namespace Engine
