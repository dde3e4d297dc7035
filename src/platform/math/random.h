#pragma once

#include <cstdint>
#include <string>

#include "platform/math/vector.h"

namespace Engine {

/// Random numbers for play and effects; never for secrets. Main thread only.
class Random {
 public:
  /// Makes the following numbers repeatable.
  static void Seed(uint32_t seed);

  /// From 0 up to 1.
  static float Value();
  static float Range(float from, float to);
  /// `to` itself is never drawn, unless it equals `from`.
  static int Range(int from, int to);
  static Vector3 InsideUnitSphere();

  /// A new identifier in the form "xxxxxxxx-xxxx-4xxx-xxxx-xxxxxxxxxxxx". Seed does not affect it.
  static std::string Guid();
};

}  // namespace Engine
