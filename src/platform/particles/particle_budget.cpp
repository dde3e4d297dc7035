/*
 * Hands out whole units from the frame's shared move count, never more than remain.
 */
#include "platform/particles/particle_budget.h"

#include <algorithm>

namespace Engine {

int64_t ParticleBudget::Take(int64_t wanted) {
  // Owing counts as zero left; 200 moves left give at most 3 units, and 8 moves stay.
  const int64_t given = std::clamp<int64_t>(wanted, 0, std::max<int64_t>(left_, 0) / kMovesPerUnit);
  left_ -= given * kMovesPerUnit;
  return given;
}

}  // namespace Engine
