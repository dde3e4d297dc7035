#include "platform/particles/particle_budget.h"

#include <algorithm>

namespace Engine {

int64_t ParticleBudget::Take(int64_t wanted) {
  const int64_t given = std::clamp<int64_t>(wanted, 0, left_);
  left_ -= given;
  return given;
}

bool ParticleBudget::TakeSteps(int64_t particles, int64_t steps) {
  const int64_t cost = steps * (1 + std::max<int64_t>(particles, 0) / kMovesPerUnit);
  if (cost > left_) return false;
  left_ -= cost;
  return true;
}

}  // namespace Engine
