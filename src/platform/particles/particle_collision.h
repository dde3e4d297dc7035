#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/matrix.h"
#include "platform/objects/object.h"

namespace Engine {

class Collider;
class ParticleSystem;

/// Told when particles of a system whose collision module sends messages hit one of this object's colliders: once a
/// step for each collider hit. Components that derive from this get it; a handler may destroy either side.
class ParticleCollisionHandler {
 public:
  virtual void OnParticleCollision(ParticleSystem& /*system*/, Collider& /*collider*/) {}

 protected:
  ~ParticleCollisionHandler() = default;
};

/// What every particle's collision test of one step shares.
struct ParticleCollisionStep {
  Matrix4x4 toWorld;
  Matrix4x4 toSimulation;
  float deltaTime = 0;
  bool flat = false;  ///< Two-dimensional.
};

/// The surfaces that the Medium and Low qualities keep: a cell of the voxel grid and a direction of flight give the
/// surface that the last ray from there met, or that it met none. Sized once; a warm step allocates nothing.
class ParticleCollisionCells {
 public:
  struct Cell {
    int32_t x = 0, y = 0, z = 0;
    uint32_t step = 0;
    uint8_t octant = 0;
    bool used = false;
    bool hit = false;
    Vector3 point;
    Vector3 normal;
    Ref<Collider> collider;
  };

  /// Starts a step: cells older than `life` steps are stale from now on.
  void Begin(int capacity, uint32_t life);
  /// The cell for a point and a direction, and whether it still holds what a ray found.
  Cell& At(Vector3 point, Vector3 direction, float voxelSize, bool& fresh);
  void Stamp(Cell& cell) { cell.step = step_; }
  void Clear() { cells_.clear(); }

 private:
  std::vector<Cell> cells_;
  uint32_t step_ = 0;
  uint32_t life_ = 1;
};

}  // namespace Engine
